-- Lets a sequence that takes many frames be written as one plain function.
local Flow = {}

local running

--- Ends the flow that is running, if any, and starts `body` in the next frame.
function Flow.Start(body)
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

--- Waits for an event slot. A flow that is ended meanwhile leaves its handler behind, until the slot is next raised.
function Flow.Await(slot, afterListening)
    local raised = false
    local function handler()
        raised = true
        slot:Remove(handler)
    end
    slot:Add(handler)
    if afterListening then afterListening() end
    Flow.Until(function() return raised end)
end

Frame.update:Add(function()
    local flow = running
    if not flow or coroutine.status(flow) ~= "suspended" then return end
    local ok, message = coroutine.resume(flow)
    if not ok then error(debug.traceback(flow, message), 0) end
end)

return Flow
