#pragma once

/// Registers every floor's kinds and connects the calls that go upward. Once for each `Application`.
void ConnectFloors();
