#pragma once

#include "app/rcpt_app.h"
#include "database/receipt.h"
#include "streams/memory.h"
#include "support/guards.h"
#include "ui/drivers/headless_driver.h"
#include "util/date_util.h"

#include <cstdlib>
#include <memory>

// The program on an 80 by 25 headless screen with its first frame drawn, as
// it stands when the user presses the key that opens a file.
struct TBenchApp {
    THeadlessDriver Screen{80, 25};
    TDriverGuard Driver{&Screen};
    std::unique_ptr<TRcptApp> App;

    TBenchApp() {
        // No settings file of the user's changes what is measured.
        ::setenv("TILLWRT_CONFIG", "", 1);
        InitMemory();
        InitRecordGlobals();
        InitDates();
        App = std::make_unique<TRcptApp>();
        App->Flush();
    }
    ~TBenchApp() { App.reset(); }
    TBenchApp(const TBenchApp&) = delete;
    TBenchApp& operator=(const TBenchApp&) = delete;

    // Destroys the views closed since the last call, as the event loop does
    // before it takes the next event. The event taken (the About box that
    // start-up queues, or the one put here) is dropped.
    void EndOfEvent() {
        App->PutEvent(TEvent{});
        TEvent e;
        App->GetEvent(e);
    }
};
