// A list view in report view as a screen reader meets it: a table whose children are the
// column headers, then the cells row by row. Everything is asked of the control with its own
// messages, as Windows' accessibility asks a list view it does not own, so the table always
// tells what the control holds. The cells' objects are made when first asked for and dropped
// when the rows change.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QHeaderView>
#include <QPointer>
#include <QTimer>
#include <map>
#include <string>

#include "platform/win32/commctl.h"
#include "platform/win32/user/controls/listview.h"
#include "platform/win32/user/host/accessibility.h"
#include "platform/win32/user/host/host_internal.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

constexpr int kTextLimit = 4096;  // bytes of a cell or header text read for a screen reader

// Asks for column 0, 1, 2 and so on until the control refuses one: with three columns the request
// for index 3 fails and the count is 3. Asking only for the width needs no text buffer. Each call
// sends one message more than there are columns, and columnCount() comes here each time.
int ColumnCountOf(HWND hWnd)
{
    int count = 0;
    LVCOLUMNA column{};
    column.mask = LVCF_WIDTH;
    while (SendMessageA(hWnd, LVM_GETCOLUMNA, WPARAM(count), LPARAM(&column)))
        ++count;
    return count;
}

int RowCountOf(HWND hWnd)
{
    return int(SendMessageA(hWnd, LVM_GETITEMCOUNT, 0, 0));
}

// A column the control refuses gives an empty text.
QString HeaderText(HWND hWnd, int col)
{
    std::string text(kTextLimit, '\0');
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT;
    column.pszText = text.data();
    column.cchTextMax = kTextLimit;
    if (!SendMessageA(hWnd, LVM_GETCOLUMNA, WPARAM(col), LPARAM(&column)))
        return {};
    // LVM_GETCOLUMNA answers only whether it succeeded, so the length comes from the terminator;
    // LVM_GETITEMTEXTA, used for cells, returns the length itself.
    text.resize(std::strlen(text.c_str()));
    return ToQt(text);
}

QString CellText(HWND hWnd, int row, int col)
{
    std::string text(kTextLimit, '\0');
    LVITEMA item{};
    item.iSubItem = col;
    item.pszText = text.data();
    item.cchTextMax = kTextLimit;
    const LRESULT n = SendMessageA(hWnd, LVM_GETITEMTEXTA, WPARAM(row), LPARAM(&item));
    // A negative answer is raised to 0 first, since as a size_t it would become an enormous
    // length.
    text.resize(size_t(std::max<LRESULT>(0, n)));
    return ToQt(text);
}

// With several bits in state, one of them being set is enough.
bool RowHas(HWND hWnd, int row, UINT state)
{
    return (SendMessageA(hWnd, LVM_GETITEMSTATE, WPARAM(row), LPARAM(state)) & state) != 0;
}

// The search starts at -1, before the first row, and each row found is the start of the next
// search. With rows 2 and 5 selected, row goes -1, 2, 5 and then -1, which ends the loop.
QList<int> SelectedRowsOf(HWND hWnd)
{
    QList<int> rows;
    for (int row = -1; (row = int(SendMessageA(hWnd, LVM_GETNEXTITEM, WPARAM(row), LVNI_SELECTED))) >= 0;)
        rows.append(row);
    return rows;
}

// Declared ahead because a cell holds a pointer to its table; the cell methods that use the table
// are defined after the table's class.
class ListViewAccessible;

// A cell, or with row -1 a column header.
class CellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CellAccessible(ListViewAccessible* table, HWND hWnd, int row, int col)
        : m_table(table), m_hwnd(hWnd), m_row(row), m_col(col)
    {
    }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        // Only the name is answered, and validity is checked first so that a place the list no
        // longer has is not asked for.
        if (t != QAccessible::Name || !isValid())
            return {};
        return m_row < 0 ? HeaderText(m_hwnd, m_col) : CellText(m_hwnd, m_row, m_col);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // A header offers no cell interface, so the table's indexOfChild() has to recognise
        // headers by their role.
        return t == QAccessible::TableCellInterface && m_row >= 0 ? static_cast<QAccessibleTableCellInterface*>(this)
                                                                  : nullptr;
    }

    bool isSelected() const override { return m_row >= 0 && RowHas(m_hwnd, m_row, LVIS_SELECTED); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_col; }
    int rowIndex() const override { return m_row; }
    QAccessibleInterface* table() const override;

private:
    ListViewAccessible* m_table;  // owns the cell's registration; outlives it
    // Kept beside m_table so that isValid() can look the window up in Tables() without following
    // the table pointer.
    HWND m_hwnd;
    int m_row;
    int m_col;
};

// Holds no copy of rows, columns or texts: counts and states are asked of the control at each
// call. What it does keep is the cells' registered ids, the last single selected row and whether a
// reset is waiting.
class ListViewAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    // While the table exists and accessibility is on, the list tells it of its changes
    // (NotifyWinEvent, ListViewEvent).
    ListViewAccessible(QWidget* list, HWND hWnd) : QAccessibleWidget(list, QAccessible::Table), m_hwnd(hWnd)
    {
        Tables()[hWnd] = this;
        // If accessibility is still off here, WatchListViews() sets the flag later, finding the
        // table through the map entry just made.
        Watch(AccessibilityOn());
    }
    ~ListViewAccessible() override
    {
        // The control stops reporting first, then the table leaves the map, which makes isValid()
        // false for its cells before their objects are deleted.
        Watch(false);
        Tables().erase(m_hwnd);
        DropCells();
    }

    // Sets a flag in the control's own state, not in the table, hence const. A window without list
    // view state is passed over.
    void Watch(bool watch) const
    {
        if (ListViewState* state = ListViewClass::Of(m_hwnd))
            state->watched = watch;
    }

    // Does not own the tables: the constructor adds each entry and the destructor removes it.
    static std::map<HWND, ListViewAccessible*>& Tables()
    {
        static std::map<HWND, ListViewAccessible*> tables;
        return tables;
    }

    QWidget* List() const { return widget(); }
    // May be nullptr, so callers check the result.
    QHeaderView* Header() const { return widget()->findChild<QHeaderView*>(); }
    // isHidden() is true only when the header itself was hidden, so a list inside a window not yet
    // shown still counts its header row and the child numbers stay the same.
    bool ShowsHeader() const { return Header() && !Header()->isHidden(); }

    // The cell's object, made when first asked for; nullptr outside the table.
    QAccessibleInterface* Cell(int row, int col) const
    {
        // Row -1 is let through because it stands for the headers. Callers whose row may be -1 for
        // "none" must test it first, or they would get a header.
        if (col < 0 || col >= columnCount() || row < -1 || row >= rowCount())
            return nullptr;
        // A new map entry starts as 0, which is no registered id, so 0 means the object is still
        // to be made. The reference writes the new id straight into the map.
        QAccessible::Id& id = m_cells[{row, col}];
        if (!id)
            id = QAccessible::registerAccessibleInterface(
                new CellAccessible(const_cast<ListViewAccessible*>(this), m_hwnd, row, col));
        return QAccessible::accessibleInterface(id);
    }

    // The rows changed: the cells' objects go, and the reader learns it once the change is
    // over (a view fills its rows one message at a time).
    void RowsChanged()
    {
        // A cell knows only its place. After a row is inserted at the top, the object for row 3
        // would speak for what was row 2, so the objects go at once and not with the delayed
        // event.
        DropCells();
        // Filling 500 rows in one turn drops the cells each time but posts a single reset.
        if (m_resetPending)
            return;
        m_resetPending = true;
        // The table is not captured, because it may be gone when the timer fires; it is looked up
        // again from the widget, which the QPointer guards.
        QTimer::singleShot(0, widget(), [list = QPointer<QWidget>(widget())] {
            QAccessibleInterface* iface = list ? QAccessible::queryAccessibleInterface(list) : nullptr;
            if (!iface || !iface->tableInterface())
                return;
            // Cleared before the event goes out, so a row change made while the event is handled
            // can post another reset.
            static_cast<ListViewAccessible*>(iface->tableInterface())->m_resetPending = false;
            QAccessibleTableModelChangeEvent reset(list, QAccessibleTableModelChangeEvent::ModelReset);
            QAccessible::updateAccessibility(&reset);
        });
    }

    // The focused row moved, or the selection changed: said of the row's first cell. The
    // focus is told once the turn is over: the toolkit tells of the list's own focus after the
    // list has taken it, and the row's must come last.
    void FocusMoved()
    {
        QTimer::singleShot(0, widget(), [list = QPointer<QWidget>(widget())] {
            // Focus and row are read when the timer fires, so several moves within one turn all
            // report the row where the focus ended.
            QAccessibleInterface* iface = list && list->hasFocus() ? QAccessible::queryAccessibleInterface(list) : nullptr;
            if (!iface || !iface->tableInterface())
                return;
            const auto* table = static_cast<ListViewAccessible*>(iface->tableInterface());
            const int row = int(SendMessageA(table->m_hwnd, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED));
            if (QAccessibleInterface* cell = row >= 0 ? table->Cell(row, 0) : nullptr) {
                QAccessibleEvent focus(cell, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
        });
    }
    void SelectionChanged()
    {
        const QList<int> selected = SelectedRowsOf(m_hwnd);
        // Both the row that was selected alone before and the one that is now are reported. Moving
        // from row 2 to row 5 sends an event for each; with several rows or none selected the
        // second value is -1 and is skipped. A former row past the end gets no cell and no event.
        for (const int row : {m_lastSelected, selected.size() == 1 ? selected.front() : -1}) {
            if (QAccessibleInterface* cell = row >= 0 ? Cell(row, 0) : nullptr) {
                QAccessibleEvent event(cell, QAccessible::Selection);
                QAccessible::updateAccessibility(&event);
            }
        }
        m_lastSelected = selected.size() == 1 ? selected.front() : -1;
        QAccessibleEvent within(widget(), QAccessible::SelectionWithin);
        QAccessible::updateAccessibility(&within);
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast matters: the table interface is the second base, at another address than the
        // object's start, and a void pointer cannot be adjusted afterwards.
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The column headers first, then the cells row by row.
    int childCount() const override { return (rowCount() + (ShowsHeader() ? 1 : 0)) * columnCount(); }
    QAccessibleInterface* child(int index) const override
    {
        const int cols = columnCount();
        // Having no columns must be caught here, as the count is the divisor below.
        if (index < 0 || cols == 0)
            return nullptr;
        // With three columns and a header, index 2 gives row -1, column 2 (a header) and index 4
        // gives row 0, column 1. Without a header, index 4 is row 1, column 1. An index past the
        // end is refused by Cell().
        const int row = index / cols - (ShowsHeader() ? 1 : 0);
        return Cell(row, index % cols);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->role() == QAccessible::ColumnHeader)
            return child->parent() == this ? IndexOfHeader(child) : -1;
        QAccessibleTableCellInterface* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
        if (!cell || cell->table() != this)
            return -1;
        // The reverse of child(): with three columns and a header, row 0, column 1 gives (0 + 1) *
        // 3 + 1 = 4.
        return (cell->rowIndex() + (ShowsHeader() ? 1 : 0)) * columnCount() + cell->columnIndex();
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint p = widget()->mapFromGlobal(QPoint(x, y));
        LVHITTESTINFO hit{};
        hit.pt = POINT{p.x(), p.y()};
        const int row = int(SendMessageA(m_hwnd, LVM_SUBITEMHITTEST, 0, LPARAM(&hit)));
        // A miss is -1 and must stop here, since Cell() would take it for the header row.
        return row >= 0 ? Cell(row, hit.iSubItem) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const int row = int(SendMessageA(m_hwnd, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED));
        // The first column stands for the whole focused row, in agreement with FocusMoved() and
        // the cells' focused state.
        return widget()->hasFocus() && row >= 0 ? Cell(row, 0) : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override { return row >= 0 ? Cell(row, column) : nullptr; }
    // Selection goes by whole rows: two selected rows of three columns make six cells, as many as
    // selectedCells() lists.
    int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        for (const int row : SelectedRowsOf(m_hwnd))
            for (int col = 0; col < columnCount(); ++col)
                cells.append(Cell(row, col));
        return cells;
    }
    QString columnDescription(int column) const override { return HeaderText(m_hwnd, column); }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(SendMessageA(m_hwnd, LVM_GETSELECTEDCOUNT, 0, 0)); }
    int columnCount() const override { return ColumnCountOf(m_hwnd); }
    int rowCount() const override { return RowCountOf(m_hwnd); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return SelectedRowsOf(m_hwnd); }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return row >= 0 && RowHas(m_hwnd, row, LVIS_SELECTED); }
    bool selectRow(int row) override { return SetRowState(row, LVIS_SELECTED | LVIS_FOCUSED); }
    bool unselectRow(int row) override { return SetRowState(row, 0); }
    bool selectColumn(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The toolkit calls this while sending a table model event, so cells made between
    // RowsChanged() and its delayed reset are dropped as well.
    void modelChange(QAccessibleTableModelChangeEvent*) override { DropCells(); }

private:
    // Comparing pointers works because Cell() returns the same object for a place until the cells
    // are dropped. Headers not yet asked for are made along the way.
    int IndexOfHeader(const QAccessibleInterface* header) const
    {
        for (int col = 0; col < columnCount(); ++col)
            if (Cell(-1, col) == header)
                return col;
        return -1;
    }
    bool SetRowState(int row, UINT state)
    {
        // Besides rejecting rows past the end, this keeps out -1, which LVM_SETITEMSTATE takes to
        // mean every item.
        if (row < 0 || row >= rowCount())
            return false;
        LVITEMA item{};
        item.state = state;
        // Selecting changes both the selection and the focus; unselecting touches only the
        // selection bit, so the row keeps the focus if it has it.
        item.stateMask = LVIS_SELECTED | (state ? LVIS_FOCUSED : 0);
        return SendMessageA(m_hwnd, LVM_SETITEMSTATE, WPARAM(row), LPARAM(&item)) != 0;
    }
    void DropCells()
    {
        // The ids are moved out first, so a call that comes back into the table during a deletion
        // finds an empty map and not the one being walked.
        const auto cells = std::move(m_cells);
        m_cells.clear();
        for (const auto& [place, id] : cells)
            QAccessible::deleteAccessibleInterface(id);
    }

    HWND m_hwnd;
    // Keyed by row and column, with row -1 for headers. Mutable because the toolkit's const
    // queries fill it through Cell().
    mutable std::map<std::pair<int, int>, QAccessible::Id> m_cells;
    // The row that was selected alone at the last report, or -1 if there were none or several.
    int m_lastSelected = -1;
    bool m_resetPending = false;
};

// The map is checked first, so no message is sent for a list whose table is gone. A header's row
// of -1 passes the row test in any case.
bool CellAccessible::isValid() const
{
    return ListViewAccessible::Tables().count(m_hwnd) && m_col < ColumnCountOf(m_hwnd) &&
           m_row < RowCountOf(m_hwnd);
}

QWindow* CellAccessible::window() const
{
    return m_table->window();
}

QAccessibleInterface* CellAccessible::parent() const
{
    return m_table;
}

QAccessibleInterface* CellAccessible::table() const
{
    return m_table;
}

QList<QAccessibleInterface*> CellAccessible::columnHeaderCells() const
{
    QAccessibleInterface* header = m_table->ShowsHeader() ? m_table->Cell(-1, m_col) : nullptr;
    return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
}

QRect CellAccessible::rect() const
{
    QWidget* list = m_table->List();
    QRect r;
    if (m_row < 0) {
        const QHeaderView* header = m_table->Header();
        if (!header)
            return {};
        r = QRect(header->sectionViewportPosition(m_col), 0, header->sectionSize(m_col), header->height());
        // Section positions are relative to the header; adding its position brings them into the
        // list's coordinates, as the row branch has them.
        r.translate(header->pos());
    } else {
        RECT row{};
        // The message reads from left which rectangle is wanted, so it must be set before the
        // call.
        row.left = 0;  // LVIR_BOUNDS
        if (!SendMessageA(m_hwnd, LVM_GETITEMRECT, WPARAM(m_row), LPARAM(&row)))
            return {};
        // Column widths are added up in index order from the row's left edge: with left 2 and
        // widths 100, 60 and 80, column 2 starts at 162 and is 80 wide.
        int x = row.left;
        for (int col = 0; col < m_col; ++col)
            x += int(SendMessageA(m_hwnd, LVM_GETCOLUMNWIDTH, WPARAM(col), 0));
        r = QRect(x, row.top, int(SendMessageA(m_hwnd, LVM_GETCOLUMNWIDTH, WPARAM(m_col), 0)), row.bottom - row.top);
    }
    return QRect(list->mapToGlobal(r.topLeft()), r.size());
}

QAccessible::State CellAccessible::state() const
{
    QAccessible::State s;
    if (m_row < 0)
        return s;
    s.selectable = true;
    s.focusable = true;
    s.selected = isSelected();
    // Only the first column's cell claims the focus, so a focused row does not show several
    // focused cells.
    s.focused = m_table->List()->hasFocus() && RowHas(m_hwnd, m_row, LVIS_FOCUSED) && m_col == 0;
    return s;
}

}  // namespace

QAccessibleInterface* NewListViewAccessible(QWidget* list, HWND hWnd)
{
    return new ListViewAccessible(list, hWnd);
}

void WatchListViews()
{
    // Only existing tables need this; one made later sets the flag in its constructor.
    for (const auto& [hWnd, table] : ListViewAccessible::Tables())
        table->Watch(true);
}

// Passes the control's events to its table. idChild is not used: the handlers ask the control
// itself which rows are focused or selected.
void ListViewEvent(HWND hWnd, DWORD event, LONG idChild)
{
    const auto found = ListViewAccessible::Tables().find(hWnd);
    if (found == ListViewAccessible::Tables().end())
        return;  // no reader has looked at this list yet: nothing it knows has changed
    ListViewAccessible& table = *found->second;
    switch (event) {
    case EVENT_OBJECT_REORDER:
        table.RowsChanged();
        break;
    case EVENT_OBJECT_FOCUS:
        table.FocusMoved();
        break;
    case EVENT_OBJECT_SELECTIONWITHIN:
        table.SelectionChanged();
        break;
    default:
        break;
    }
}

}  // namespace kv::win
