#pragma once

/// `Service<ChallengeModeData>()`: counters that only the scripts use, and that nothing resets.
struct ChallengeModeData {
    int CurrentTaskNum = 1;
    int KillNum = 1;
    int RecordKillWaves = 1;
    int BattleKillWaves = 1;
    int TotalBattleTime = 1;
    int BattleTime = 1;
    int BattleKillSum = 1;
};
