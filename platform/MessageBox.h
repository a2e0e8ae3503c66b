// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Message boxes. Texts come from the caller (the string table lives in resources/).

#include <functional>
#include <string>
#include <vector>

#include "platform/WinTypes.h"

enum class MbIcon { None, Stop, Exclamation, Question, Information };
enum class MbButtons { Ok, OkCancel, YesNo, YesNoCancel };

// The answers, with the values callers compare against.
enum { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Shows a modal message box over the active window; returns the button pressed.
int PlatformMessageBox(const std::string& text, MbIcon icon, MbButtons buttons);

// Test seam: while scripted, message boxes are not shown; each call records what it would have
// shown and takes the next scripted answer, whatever buttons the box has; once the script runs
// out, the box's default: IDOK for Ok/OkCancel, IDYES for YesNo/YesNoCancel.
struct MessageBoxCall {
    std::string text;
    MbIcon icon;
    MbButtons buttons;
};
void ScriptMessageBoxes(std::vector<int> answers);
void StopScriptingMessageBoxes();
const std::vector<MessageBoxCall>& RecordedMessageBoxes();
// The texts a real box with these buttons shows on them, in the order the buttons are named.
std::vector<std::string> MessageBoxButtonTexts(MbButtons buttons);
// While scripted, observer sees each box as it is asked for (what else is on screen then, say).
void ObserveMessageBoxes(std::function<void(const MessageBoxCall&)> observer);

// Test seam: while answering, boxes are shown as to a user (not scripted). `ready` is asked once
// before each box is made, then every few milliseconds while the box's own loop runs (it
// may act on the windows meanwhile); the box is answered with its first button as soon as it
// holds then, or after five seconds at the latest. Each box shown is recorded with the window
// the window system keeps it above (null: none) as it is answered; the record stays after
// answering stops, until it starts again.
struct ShownMessageBox {
    std::string text;
    const CWnd* keptAbove = nullptr;
    bool answeredWhenReady = false;
};
void AnswerShownMessageBoxesWhen(std::function<bool()> ready);
void StopAnsweringShownMessageBoxes();
const std::vector<ShownMessageBox>& ShownMessageBoxes();
