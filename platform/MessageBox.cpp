// Message boxes shown through Qt, and the seam that scripts their answers in tests.
#include "platform/MessageBox.h"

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

int PlatformMessageBox(const std::string& text, MbIcon icon, MbButtons buttons) {
    Script& s = script();
    if (s.active) {
        s.calls.push_back({text, icon, buttons});
        if (s.observer) {
            s.observer(s.calls.back());
        }
        return s.next < s.answers.size() ? s.answers[s.next++] : defaultAnswer(buttons);
    }
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QApplication::applicationName());
    box.setText(QString::fromLocal8Bit(text.c_str()));
    switch (icon) {
    case MbIcon::Stop:
        box.setIcon(QMessageBox::Critical);
        break;
    case MbIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MbIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MbIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MbIcon::None:
        break;
    }
    switch (buttons) {
    case MbButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MbButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MbButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MbButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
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
