#pragma once

/// The frames a second that a run on the wall clock keeps to.
constexpr int kTargetFrameRate = 60;
