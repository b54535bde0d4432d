-- Runs before Main.
require("common/config")
