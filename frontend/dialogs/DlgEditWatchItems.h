#pragma once
// "Edit Watch Items": which typed labels of the loaded program the user
// watches. The labels are shown in two lists, the watched ones under
// "Current Watch Items" and the others under "Available Watch Items", each
// in ascending order of the names; moving a label between the lists sets or
// clears its watched flag at once. Save stays disabled until the first move.
// Cancel puts every flag back as the dialog found it.
#include "frontend/dialogs/DlgSaveBase.h"

#include <vector>

class CArrayTypedLabel;
class CReportList;
class CTypedLabel;

class CDlgEditWatchItems final : public CDlgSaveBase {
    Q_OBJECT
public:
    explicit CDlgEditWatchItems(QWidget* parent = nullptr);
    ~CDlgEditWatchItems() override;

    // The caller's labels, not owned; set before the dialog runs.
    void SetLabels(CArrayTypedLabel* labels) { m_pLabels = labels; }

    CReportList* GetCurrentList() const { return m_lstCurrent; }
    CReportList* GetAvailableList() const { return m_lstAvailable; }
    // The column each list was last asked to sort by (0 name, 1 module,
    // 2 type); the rows keep name order.
    int GetAvailableSortColumn() const { return m_nAvailableSortColumn; }
    int GetCurrentSortColumn() const { return m_nCurrentSortColumn; }

    void reject() override;

    void OnAdd();
    void OnAddAll();
    void OnRemove();
    void OnRemoveAll();

protected:
    bool OnInitDialog() override;

private:
    void FillList(CReportList& list, bool watched);
    static int AddLabelItem(CReportList& list, CTypedLabel* label);
    // The selected labels of from to the other list, flagged watched.
    void MoveSelected(CReportList& from, CReportList& to, bool watched);
    void MoveAll(bool watched);

    CReportList* m_lstCurrent;
    CReportList* m_lstAvailable;
    CArrayTypedLabel* m_pLabels = nullptr;
    int m_nAvailableSortColumn = 0;
    int m_nCurrentSortColumn = 0;
    // The watched flags as the dialog found them, for Cancel.
    std::vector<bool> m_aWatchedAtStart;
};
