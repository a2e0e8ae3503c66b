// SPDX-License-Identifier: GPL-3.0-or-later
// Assistive technologies: Qt's accessibility interfaces for the windows of the layer. An
// owner-drawn button is a push button named by its tool tip (ToolTip.cpp sets the name), pressed
// while it is drawn held down, checkable when it is one of a group with a current one; a
// top-level window has one more child, the picture area, named by its owner.

#include "platform/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <memory>
#include <utility>

#include "platform/WindowImpl.h"
#include "platform/WndWidget.h"

using namespace winsys;

namespace {

CWnd* OwnerOf(QObject* object) {
    auto* w = dynamic_cast<WndWidget*>(object);
    return w != nullptr && IsLive(w->m_owner) ? w->m_owner : nullptr;
}

// The picture area: no widget of its own, a part of its window's client area.
class AreaAccessible : public QAccessibleInterface {
public:
    explicit AreaAccessible(QWidget* window) : m_window(window) {}

    bool isValid() const override { return Owner() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_window ? m_window->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return m_window ? QAccessible::queryAccessibleInterface(m_window.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        const CWnd* owner = Owner();
        return owner != nullptr && t == QAccessible::Name
                   ? QString::fromLocal8Bit(owner->m_impl->areaName.c_str())
                   : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const CWnd* owner = Owner();
        if (owner == nullptr) {
            return {};
        }
        const QRect& area = owner->m_impl->areaRect;
        return {m_window->mapToGlobal(area.topLeft()), area.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !m_window || !m_window->isVisible();
        return s;
    }

private:
    CWnd* Owner() const { return m_window ? OwnerOf(m_window.data()) : nullptr; }
    QPointer<QWidget> m_window;
};

// A top-level window: its shown controls, then its picture area once it has one. A control the
// window has put away is not there for an assistive technology, as it is not on the screen.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Dialog) {}

    int childCount() const override {
        return static_cast<int>(ShownControls().size()) + (Area() != nullptr ? 1 : 0);
    }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> controls = ShownControls();
        if (index >= 0 && index < controls.size()) {
            return QAccessible::queryAccessibleInterface(controls[index]);
        }
        return index == controls.size() ? Area() : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const QList<QWidget*> controls = ShownControls();
        if (QAccessibleInterface* area = Area(); area != nullptr && child == area) {
            return static_cast<int>(controls.size());
        }
        auto* w = child != nullptr ? qobject_cast<QWidget*>(child->object()) : nullptr;
        return w != nullptr ? static_cast<int>(controls.indexOf(w)) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (QWidget* control : ShownControls()) {
            QAccessibleInterface* c = QAccessible::queryAccessibleInterface(control);
            if (c != nullptr && c->rect().contains(x, y)) {
                return c;
            }
        }
        QAccessibleInterface* area = Area();
        return area != nullptr && area->rect().contains(x, y) ? area : nullptr;
    }

private:
    QList<QWidget*> ShownControls() const {
        QList<QWidget*> controls;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w != nullptr && !w->isWindow() && !w->isHidden()) {
                controls.push_back(w);
            }
        }
        return controls;
    }

    QAccessibleInterface* Area() const {
        CWnd* owner = OwnerOf(widget());
        if (owner == nullptr || (owner->m_impl->areaId == 0 && owner->m_impl->areaName.empty())) {
            return nullptr;
        }
        unsigned& id = owner->m_impl->areaId;
        if (id == 0) {
            // The accessibility cache owns the interface until the window drops it.
            id = QAccessible::registerAccessibleInterface(
                std::make_unique<AreaAccessible>(widget()).release());
        }
        return QAccessible::accessibleInterface(id);
    }
};

// An owner-drawn button; a press from the assistive technology clicks it.
class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        const CWnd* owner = OwnerOf(widget());
        return owner != nullptr && t == QAccessible::Name
                   ? QString::fromLocal8Bit(owner->m_impl->accName.c_str())
                   : QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = true;
        if (const CWnd* owner = OwnerOf(widget()); owner != nullptr) {
            s.pressed = owner->m_impl->pressed;
            s.checkable = owner->m_impl->accCurrent >= 0;
            s.checked = owner->m_impl->accCurrent > 0;
        }
        // A button the window has put away cannot be used.
        if (widget()->isHidden()) {
            s.invisible = true;
            s.disabled = true;
        }
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        CWnd* owner = OwnerOf(widget());
        if (name != pressAction() || owner == nullptr || widget()->isHidden() ||
            !IsLive(owner->m_impl->parent)) {
            return;
        }
        // As a click: the focus goes to the button, and the command comes after the assistive
        // technology has had its answer.
        owner->SetFocus();
        owner->m_impl->parent->PostMessage(WM_COMMAND, static_cast<WPARAM>(owner->m_impl->id),
                                           reinterpret_cast<LPARAM>(owner));
    }
};

QAccessibleInterface* MakeInterface(const QString&, QObject* object) {
    auto* w = dynamic_cast<WndWidget*>(object);
    if (w == nullptr || w->m_owner == nullptr) {
        return nullptr;
    }
    const CWnd::Impl& d = *w->m_owner->m_impl;
    // Qt's accessibility cache takes the interface over.
    if (!d.isControl) {
        return std::make_unique<WindowAccessible>(w).release();
    }
    return d.kind == ControlKind::OwnerDrawButton ? std::make_unique<ButtonAccessible>(w).release()
                                                  : nullptr;
}

// Changes are told only while an assistive technology listens: telling them otherwise has Qt
// build interfaces for nobody.
void TellState(QWidget* w, QAccessible::State changed) {
    if (QAccessible::isActive()) {
        QAccessibleStateChangeEvent event(w, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void Tell(QAccessibleInterface* iface, QAccessible::Event type) {
    if (QAccessible::isActive() && iface != nullptr) {
        QAccessibleEvent event(iface, type);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace

namespace winsys {

void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&MakeInterface);
        return true;
    }();
    (void)installed;
}

void TellPressedState(CWnd* c) {
    CWnd::Impl& d = *c->m_impl;
    if (d.pressed == d.accPressed || !d.widget) {
        return;
    }
    d.accPressed = d.pressed;
    QAccessible::State changed;
    changed.pressed = true;
    TellState(d.widget, changed);
}

void DropAccessibleArea(CWnd* w) {
    if (const unsigned id = std::exchange(w->m_impl->areaId, 0u); id != 0) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

} // namespace winsys

void SetAccessibleArea(CWnd* w, const RECT& rc, const std::string& name) {
    if (!IsLive(w) || w->m_impl->isControl) {
        return;
    }
    CWnd::Impl& d = *w->m_impl;
    const QRect area = ToQRect(rc);
    const bool renamed = d.areaName != name;
    const bool moved = d.areaRect != area;
    d.areaName = name;
    d.areaRect = area;
    QAccessibleInterface* iface =
        d.areaId != 0 ? QAccessible::accessibleInterface(d.areaId) : nullptr;
    if (renamed) {
        Tell(iface, QAccessible::NameChanged);
    }
    if (moved) {
        Tell(iface, QAccessible::LocationChanged);
    }
}

void SetAccessibleName(CWnd* c, const std::string& name) {
    if (!IsLive(c) || c->m_impl->accName == name) {
        return;
    }
    c->m_impl->accName = name;
    if (QAccessible::isActive() && c->m_impl->widget) {
        Tell(QAccessible::queryAccessibleInterface(c->m_impl->widget), QAccessible::NameChanged);
    }
}

void SetAccessibleCurrent(CWnd* c, bool current) {
    if (!IsLive(c) || !c->m_impl->isControl) {
        return;
    }
    CWnd::Impl& d = *c->m_impl;
    const int mark = current ? 1 : 0;
    if (d.accCurrent == mark) {
        return;
    }
    d.accCurrent = mark;
    if (d.widget) {
        QAccessible::State changed;
        changed.checked = true;
        TellState(d.widget, changed);
    }
}
