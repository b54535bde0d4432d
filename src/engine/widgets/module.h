#pragma once

/// The widgets' components, and fonts as a format of assets.
void RegisterWidgetKinds();
