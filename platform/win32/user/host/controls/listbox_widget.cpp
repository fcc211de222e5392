// The LISTBOX class's painting half: a list view over the list box's items (controls/
// listbox.h), one line of the font's height each, in the classic look of a list control; the
// user's choice and double clicks go to the list box's logic.
#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include "platform/win32/user/controls/listbox.h"
#include "platform/win32/user/host/controls/control_widgets.h"
#include "platform/win32/user/host/controls/list_look.h"
#include "platform/win32/user/host/qt_host.h"

namespace kv::win {
namespace {

// The rows of the list box's items, which it reads from the logic's state; the count of rows
// follows the logic's reports, so that the view hears of each insertion and removal.
class ListBoxModel final : public QAbstractListModel {
public:
    ListBoxModel(HWND hWnd, QObject* parent) : QAbstractListModel(parent), m_hwnd(hWnd) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_rows; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const ListBoxState* state = ListBoxClass::Of(m_hwnd);
        if (role != Qt::DisplayRole || !index.isValid() || !state || size_t(index.row()) >= state->items.size())
            return {};
        return ToQt(state->items[size_t(index.row())]);
    }

    void Inserted(int first, int count)
    {
        beginInsertRows(QModelIndex(), first, first + count - 1);
        m_rows += count;
        endInsertRows();
    }
    void Removed(int first, int count)
    {
        beginRemoveRows(QModelIndex(), first, first + count - 1);
        m_rows -= count;
        endRemoveRows();
    }
    void Reset(int rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }

private:
    HWND m_hwnd;
    int m_rows = 0;
};

// One line per item, the font's height, as the list box lays its items out.
class ListBoxDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(option.fontMetrics.height());
        return size;
    }
};

class ListBox final : public QListView {
public:
    ListBox(HWND hWnd, DWORD style, DWORD exStyle, QWidget* parent)
        : QListView(parent), m_hwnd(hWnd), m_model(new ListBoxModel(hWnd, this))
    {
        setModel(m_model);
        setItemDelegate(new ListBoxDelegate(this));
        setUniformItemSizes(true);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setTextElideMode(Qt::ElideNone);
        setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);

        // A list box shows its selection whether or not it has the focus.
        ApplyListControlLook(this, style, exStyle);

        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
            if (!m_showing)
                ListBoxSelected(m_hwnd, ShownSelection());
        });
        connect(this, &QAbstractItemView::doubleClicked, this, [this] { ListBoxDoubleClicked(m_hwnd); });
    }

    // What the logic changed shows with no report back, and the list then shows the logic's
    // selection: the toolkit's list would select the next row when the selected one goes.
    template <class Change>
    void Show(Change change)
    {
        m_showing = true;
        change(*m_model);
        const ListBoxState* state = ListBoxClass::Of(m_hwnd);
        if (const int selected = state ? state->selected : LB_ERR; selected != ShownSelection())
            Select(selected);
        m_showing = false;
    }

    void ShowSelection(int index)
    {
        Show([&](ListBoxModel&) { Select(index); });
    }
    void ShowRow(int index) { scrollTo(m_model->index(index)); }
    int TopRow() const
    {
        const QModelIndex top = indexAt(QPoint(1, 1));
        return top.isValid() ? top.row() : 0;
    }

private:
    int ShownSelection() const
    {
        const QModelIndexList selected = selectionModel()->selectedIndexes();
        return selected.isEmpty() ? LB_ERR : selected.first().row();
    }
    void Select(int index)
    {
        if (index == LB_ERR)
            clearSelection();
        else
            selectionModel()->setCurrentIndex(m_model->index(index), QItemSelectionModel::ClearAndSelect);
    }

    HWND m_hwnd;
    ListBoxModel* m_model;
    bool m_showing = false;
};

ListBox* ListBoxOf(HWND hWnd)
{
    const WindowRecord* rec = FindWindowRecord(hWnd);
    return rec && ClientOf(*rec) && ListBoxClass::Of(rec) ? static_cast<ListBox*>(ClientOf(*rec)) : nullptr;
}

QWidget* CreateListBox(WindowRecord& rec, QWidget* parent)
{
    return new ListBox(rec.hwnd, rec.style, rec.exStyle, parent);
}

void ShowListBox(WindowRecord& rec, ControlChange what)
{
    const ListBoxState* state = ListBoxClass::Of(&rec);
    ListBox* box = ListBoxOf(rec.hwnd);
    if (!state || !box)
        return;
    if (what == ControlChange::rows)
        box->Show([&](ListBoxModel& model) { model.Reset(int(state->items.size())); });
    else if (what == ControlChange::selection)
        box->ShowSelection(state->selected);
}

}  // namespace

void RegisterListBoxWidget()
{
    RegisterControlWidget("LISTBOX", ControlWidgetClass{&CreateListBox, &ShowListBox});
}

void QtHost::ListRowsInserted(HWND list, int first, int count)
{
    if (ListBox* box = ListBoxOf(list))
        box->Show([&](ListBoxModel& model) { model.Inserted(first, count); });
}

void QtHost::ListRowsRemoved(HWND list, int first, int count)
{
    if (ListBox* box = ListBoxOf(list))
        box->Show([&](ListBoxModel& model) { model.Removed(first, count); });
}

void QtHost::ShowListRow(HWND list, int row)
{
    if (ListBox* box = ListBoxOf(list))
        box->ShowRow(row);
}

int QtHost::ListTopRow(HWND list)
{
    const ListBox* box = ListBoxOf(list);
    return box ? box->TopRow() : 0;
}

}  // namespace kv::win
