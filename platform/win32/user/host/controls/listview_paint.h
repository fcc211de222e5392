// The list view's painting pieces over the toolkit, reading the list's own state
// (controls/listview.h): a table model that answers the header and the cells' delegate
// from it, the column headers, and the delegate that paints and measures a cell.
#pragma once

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStyledItemDelegate>

#include "platform/win32/user/controls/listview.h"

namespace kv::win {

// The height of a row of a list in its font.
int ListRowHeight(const QWidget* list);

// The columns and the cells, as the header and the item delegate ask for them. It tells of
// columns coming and going (the header lays its sections out from them), as the list's logic
// reports them, but never of rows: nothing lays rows out.
class ListModel final : public QAbstractTableModel {
public:
    ListModel(const ListViewState& state, QObject* parent) : QAbstractTableModel(parent), m_state(state) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The state's column `col` came, went, or changed its title or alignment.
    void ColumnInserted(int col);
    void ColumnRemoved(int col);
    void ColumnChanged(int col) { emit headerDataChanged(Qt::Horizontal, col, col); }

private:
    const ListViewState& m_state;
    int m_columns = 0;  // as the header has heard of them
};

// The column headers: a title too wide for its column ends in an ellipsis, as a cell's text
// does, and a clickable header looks pressed while the button is down on it.
class ListHeader final : public QHeaderView {
public:
    explicit ListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void SetPressed(int logical);

    int m_pressed = -1;
};

// Paints a cell as the list view does: the selection in the first column only unless whole
// rows are selected, no selection without focus unless LVS_SHOWSELALWAYS, the hot row in blue.
// Every row is of the list's row height.
class ListDelegate final : public QStyledItemDelegate {
public:
    ListDelegate(const ListViewState& state, QWidget* list) : QStyledItemDelegate(list), m_state(state), m_list(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const ListViewState& m_state;
    QWidget* m_list;
};

}  // namespace kv::win
