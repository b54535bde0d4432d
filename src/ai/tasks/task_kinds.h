#pragma once

// Only tree files name the tasks, so each family is known to its own source file alone.
// docs/enemy-ai.md lists them.

void RegisterDecorators();
void RegisterConditions();
void RegisterActions();
void RegisterGroundMoves();
void RegisterProbingMoves();
void RegisterPathMoves();
void RegisterTurns();
void RegisterJumps();
void RegisterCurveMove();
void RegisterVanishing();
