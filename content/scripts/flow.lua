-- Lets a sequence that takes many frames be written as one plain function.
local Flow = {}

local running, stopListening

--- Ends the flow that is running, if any, and starts `body` in the next frame.
function Flow.Start(body)
    if stopListening then stopListening() end
    running = body and coroutine.create(body)
end

function Flow.Until(isDone)
    while not isDone() do coroutine.yield() end
end

--- In game time, which stands still during a pause.
function Flow.Sleep(seconds)
    local due = Time.now + seconds
    Flow.Until(function() return Time.now >= due end)
end

--- Waits until an event slot is raised, which `cause` may already do.
function Flow.Await(slot, cause)
    local function heard()
        slot:Remove(heard)
        stopListening = nil
    end
    stopListening = heard
    slot:Add(heard)
    if cause then cause() end
    Flow.Until(function() return stopListening ~= heard end)
end

Frame.update:Add(function()
    local flow = running
    if not flow or coroutine.status(flow) ~= "suspended" then return end
    local ok, message = coroutine.resume(flow)
    if not ok then error(debug.traceback(flow, message), 0) end
end)

return Flow
