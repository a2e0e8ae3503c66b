// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes shown through Qt, and the seam that scripts their answers in tests.
#include "platform/MessageBox.h"
#include "platform/UiThread.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QString>

namespace {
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
    script() = Script{};
}

const std::vector<MessageBoxCall>& RecordedMessageBoxes() {
    return script().calls;
}

std::vector<std::string> MessageBoxButtonTexts(MbButtons buttons) {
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
        s.calls.push_back({text, icon, buttons});
        if (s.observer) {
            s.observer(s.calls.back());
        }
        return s.next < s.answers.size() ? s.answers[s.next++] : defaultAnswer(buttons);
    }
    QMessageBox box(QApplication::activeWindow());
    SetUp(box, text, icon, buttons);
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
