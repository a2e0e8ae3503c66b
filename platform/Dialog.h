// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Dialogs made from a template of resources, and their data exchange.

#include <string>

#include "platform/Wnd.h"

// Dialog data exchange: moves member data to the controls (m_bSaveAndValidate false) or back.
class CDataExchange {
public:
    CDataExchange(class CDialog* dlg, BOOL saveAndValidate)
        : m_pDlgWnd(dlg), m_bSaveAndValidate(saveAndValidate) {}
    class CDialog* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
};
void DDX_Text(CDataExchange* pDX, int id, std::string& value);

// A dialog made from a template of resources; modal with DoModal, modeless with Create.
class CDialog : public CWnd {
public:
    explicit CDialog(UINT idTemplate, CWnd* parent = nullptr);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    BOOL Create(UINT idTemplate, CWnd* parent = nullptr);
    void EndDialog(int result);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Dialog units to pixels, from the template font's average character size.
    void MapDialogRect(RECT* rc) const;
    // Runs DoDataExchange: to the controls (save false) or from them (save true).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);
    void SetDlgItemText(int id, const std::string& text);
    std::string GetDlgItemText(int id) const;

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()
};
