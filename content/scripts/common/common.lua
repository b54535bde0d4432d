-- Runs before Main.
require("common/config")

-- The program asks these.
Const = {
    GetIsReuseMonsterObj = function() return false end,
    GetEnableUIFxIolsateOrder = function() return false end,
}
