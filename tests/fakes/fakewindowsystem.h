// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/windowing/messagenumbers.h"
#include "platform/windowing/objectinstance.h"
#include "platform/windowing/windowdisplay.h"
#include "platform/windowing/windowmessages.h"
#include "tests/fakes/calllog.h"

#include <QCoreApplication>
#include <QObject>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <tuple>

// A windowing system of named windows that records every call in the log, naming windows by
// their names. Posted messages wait until processMessages(). A hide or restore is logged when it
// is asked for, and again as "showWindow(...)" when it runs: from the Qt event loop, behind what
// is queued there already, as on the real system (with no QCoreApplication it never runs).
class FakeWindowSystem final : public WindowMessages, public WindowDisplay {
public:
    explicit FakeWindowSystem(CallLog& log) : log(log) { application = addWindow("app"); }

    // A window whose own procedure logs each message as "NAME:msg,wParam,lParam" and answers
    // ownResult.
    WindowHandle addWindow(const std::string& name, LResult ownResult = 0) {
        const WindowHandle handle = nextHandle++;
        names[handle] = name;
        procedures[handle] = [this, name, ownResult](WindowHandle, unsigned msg, WParam wParam,
                                                     LParam lParam) -> LResult {
            this->log.add(name + ":" + std::to_string(msg) + "," + std::to_string(wParam) + "," +
                          std::to_string(lParam));
            return ownResult;
        };
        return handle;
    }

    // The hidden window the last allocateHWnd made, or 0.
    WindowHandle lastAllocated() const { return allocated; }

    // What defWindowProc answers.
    LResult defaultResult = 0;
    QPoint cursor{0, 0};

    WindowProc windowProc(WindowHandle window) override {
        log.add("windowProc(" + name(window) + ")");
        const auto found = procedures.find(window);
        return found == procedures.end() ? WindowProc() : found->second;
    }
    void setWindowProc(WindowHandle window, WindowProc procedure) override {
        log.add("setWindowProc(" + name(window) + ")");
        if (procedures.contains(window))
            procedures[window] = std::move(procedure);
    }
    LResult defWindowProc(WindowHandle window, unsigned msg, WParam wParam,
                          LParam lParam) override {
        log.add("defWindowProc(" + name(window) + "," + std::to_string(msg) + "," +
                std::to_string(wParam) + "," + std::to_string(lParam) + ")");
        return defaultResult;
    }
    LResult sendMessage(WindowHandle window, unsigned msg, WParam wParam, LParam lParam) override {
        const auto found = procedures.find(window);
        if (found == procedures.end())
            return 0;
        const WindowProc procedure = found->second;
        return procedure ? procedure(window, msg, wParam, lParam) : 0;
    }
    void postMessage(WindowHandle window, unsigned msg, WParam wParam, LParam lParam) override {
        log.add("postMessage(" + name(window) + "," + std::to_string(msg) + ")");
        posted.emplace_back(window, msg, wParam, lParam);
    }
    void processMessages() override {
        log.add("processMessages");
        while (!posted.empty()) {
            const auto [window, msg, wParam, lParam] = posted.front();
            posted.pop_front();
            sendMessage(window, msg, wParam, lParam);
        }
    }
    WindowHandle allocateHWnd(WindowMethod method) override {
        allocated = nextHandle++;
        names[allocated] = "hidden";
        methods[allocated] = std::make_unique<ObjectInstance>(std::move(method));
        procedures[allocated] = methods[allocated]->procedure();
        log.add("allocateHWnd");
        return allocated;
    }
    void deallocateHWnd(WindowHandle window) override {
        log.add("deallocateHWnd(" + name(window) + ")");
        methods.erase(window);
        procedures.erase(window);
    }

    WindowHandle applicationWindow() override { return application; }
    void showWindowAsync(WindowHandle window, int command) override {
        const std::string arguments = name(window) + "," +
                                      (command == SW_HIDE      ? "SW_HIDE"
                                       : command == SW_RESTORE ? "SW_RESTORE"
                                                               : std::to_string(command));
        log.add("showWindowAsync(" + arguments + ")");
        if (QCoreApplication::instance())
            QMetaObject::invokeMethod(
                &queue, [this, arguments] { log.add("showWindow(" + arguments + ")"); },
                Qt::QueuedConnection);
    }
    void setForegroundWindow(WindowHandle window) override {
        log.add("setForegroundWindow(" + name(window) + ")");
    }
    QPoint cursorPos() override { return cursor; }

private:
    std::string name(WindowHandle window) const {
        const auto found = names.find(window);
        return found == names.end() ? std::to_string(window) : found->second;
    }

    CallLog& log;
    WindowHandle nextHandle = 1;
    WindowHandle application = 0;
    WindowHandle allocated = 0;
    std::map<WindowHandle, std::string> names;
    std::map<WindowHandle, WindowProc> procedures;
    std::map<WindowHandle, std::unique_ptr<ObjectInstance>> methods;
    std::deque<std::tuple<WindowHandle, unsigned, WParam, LParam>> posted;
    QObject queue; // what is queued to the event loop goes with the fake
};
