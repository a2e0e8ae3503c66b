// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes shown through Qt, and the seam that scripts their answers in tests.
#include "platform/MessageBox.h"
#include "platform/UiThread.h"
#include "platform/WindowImpl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <QWindow>
#include <memory>

namespace {
// Shows modal message boxes through Qt and lets a test answer them in two ways. PlatformMessageBox
// looks at the Script first: while it is active no box is made, and the call is recorded and
// answered from the list. Otherwise a real box runs its own loop, and when a ready condition is
// set, AnswerWhenReady polls it by timer and clicks the first button. Both states are static and
// shared by all callers, so a test must stop what it started or later boxes are affected.
struct Script {
    bool active = false;
    std::vector<int> answers;
    size_t next = 0;
    std::vector<MessageBoxCall> calls;
    std::function<void(const MessageBoxCall&)> observer;
};
Script& script() {
    static Script s;
    return s;
}

// A set ready is also the switch that turns answering on; shown outlives it so that a test can
// read the records afterwards.
struct Answering {
    std::function<bool()> ready;
    std::vector<ShownMessageBox> shown;
};
Answering& answering() {
    static Answering a;
    return a;
}

// Answers a box shown to a user with its first button once the test's condition holds.
void AnswerWhenReady(QMessageBox& box, QAbstractButton* first, QTimer& poll) {
    Answering& a = answering();
    if (!a.ready) {
        return;
    }
    constexpr int kPollMillis = 5;
    constexpr int kLatestMillis = 5000;
    // Shared because the timer's lambda runs after this function has returned; box and poll live
    // on in the caller during exec.
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(&poll, &QTimer::timeout, &box, [&box, first, waited] {
        // Looked up again on each tick, as the test may stop answering while the box is open; the
        // box then waits out the time limit.
        Answering& now = answering();
        const bool ready = now.ready && now.ready();
        if (!ready && waited->elapsed() < kLatestMillis) {
            return;
        }
        const QWindow* above =
            box.windowHandle() != nullptr ? box.windowHandle()->transientParent() : nullptr;
        // Recorded before the click ends the box; a false ready marks an answer forced by the time
        // limit.
        now.shown.push_back(
            {box.text().toLocal8Bit().toStdString(), winsys::WndOfWindow(above), ready});
        first->click();
    });
    poll.start(kPollMillis);
}

int defaultAnswer(MbButtons buttons) {
    return (buttons == MbButtons::YesNo || buttons == MbButtons::YesNoCancel) ? IDYES : IDOK;
}

QMessageBox::Icon IconOf(MbIcon icon) {
    switch (icon) {
    case MbIcon::Stop:
        return QMessageBox::Critical;
    case MbIcon::Exclamation:
        return QMessageBox::Warning;
    case MbIcon::Question:
        return QMessageBox::Question;
    case MbIcon::Information:
        return QMessageBox::Information;
    case MbIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The order counts: the front button is the one clicked for a test, and the flag set built in
// SetUp cannot keep an order.
std::vector<QMessageBox::StandardButton> ButtonsOf(MbButtons buttons) {
    switch (buttons) {
    case MbButtons::Ok:
        return {QMessageBox::Ok};
    case MbButtons::OkCancel:
        return {QMessageBox::Ok, QMessageBox::Cancel};
    case MbButtons::YesNo:
        return {QMessageBox::Yes, QMessageBox::No};
    case MbButtons::YesNoCancel:
        return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    }
    return {QMessageBox::Ok};
}

void SetUp(QMessageBox& box, const std::string& text, MbIcon icon, MbButtons buttons) {
    box.setWindowTitle(QApplication::applicationName());
    box.setText(QString::fromLocal8Bit(text.c_str()));
    box.setIcon(IconOf(icon));
    QMessageBox::StandardButtons set;
    for (const QMessageBox::StandardButton b : ButtonsOf(buttons)) {
        set |= b;
    }
    box.setStandardButtons(set);
}
} // namespace

// Starts a fresh record but leaves the observer alone, so it may be set before or after this call.
void ScriptMessageBoxes(std::vector<int> answers) {
    Script& s = script();
    s.active = true;
    s.answers = std::move(answers);
    s.next = 0;
    s.calls.clear();
}

void ObserveMessageBoxes(std::function<void(const MessageBoxCall&)> observer) {
    script().observer = std::move(observer);
}

void StopScriptingMessageBoxes() {
    // Drops the observer and the recorded calls too, so read RecordedMessageBoxes before stopping.
    script() = Script{};
}

void AnswerShownMessageBoxesWhen(std::function<bool()> ready) {
    answering() = Answering{std::move(ready), {}};
}

void StopAnsweringShownMessageBoxes() {
    answering().ready = nullptr;
}

const std::vector<ShownMessageBox>& ShownMessageBoxes() {
    return answering().shown;
}

const std::vector<MessageBoxCall>& RecordedMessageBoxes() {
    return script().calls;
}

std::vector<std::string> MessageBoxButtonTexts(MbButtons buttons) {
    // Never shown; it is built only so that Qt supplies the button texts.
    QMessageBox box;
    SetUp(box, {}, MbIcon::None, buttons);
    std::vector<std::string> texts;
    for (const QMessageBox::StandardButton b : ButtonsOf(buttons)) {
        texts.push_back(box.button(b)->text().toStdString());
    }
    return texts;
}

int PlatformMessageBox(const std::string& text, MbIcon icon, MbButtons buttons) {
    AssertUiThread("a message box");
    Script& s = script();
    if (s.active) {
        // Recorded before the observer runs, so RecordedMessageBoxes already includes this call.
        s.calls.push_back({text, icon, buttons});
        if (s.observer) {
            s.observer(s.calls.back());
        }
        // With answers {IDNO}, the first call returns IDNO and a second one, for YesNo, returns
        // IDYES.
        return s.next < s.answers.size() ? s.answers[s.next++] : defaultAnswer(buttons);
    }
    if (answering().ready) {
        // Asked once before the box is made: the test sees, or arranges, the windows it meets.
        (void)answering().ready();
    }
    QMessageBox box;
    winsys::KeepAboveCaller(box);
    SetUp(box, text, icon, buttons);
    // Declared after box and so destroyed before it, which ends the polling while the box still
    // exists.
    QTimer poll;
    AnswerWhenReady(box, box.button(ButtonsOf(buttons).front()), poll);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Cancel:
        return IDCANCEL;
    default:
        return IDOK;
    }
}
