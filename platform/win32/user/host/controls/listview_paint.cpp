/*
 * Answers the toolkit's questions about a list's headers and cells from the list's own state, and
 * draws both. ListModel looks up titles, texts and alignments in the state at each request and
 * keeps only a column count of its own. ListHeader takes title and alignment from its model, while
 * ListDelegate gets the text through the model but asks the state itself about selection and the
 * hot row. Model and delegate hold the state by reference, so it must outlive them.
 */
#include "platform/win32/user/host/controls/listview_paint.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/win32/user/host/host_internal.h"

namespace kv::win {
namespace {

const QColor kHot(0x00, 0x00, 0xFF);

Qt::Alignment ToQtAlignment(int fmt)
{
    switch (fmt) {
    case LVCFMT_RIGHT:
        return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

int ListRowHeight(const QWidget* list) { return list->fontMetrics().height() + 2; }

int ListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_state.Rows(); }

// Not the state's count: m_columns changes only between the begin and end calls below, as the
// toolkit requires of a model.
int ListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_columns; }

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole) {
        const std::string_view text = m_state.Text(index.row(), index.column());
        return text.empty() ? QVariant() : QVariant(ToQt(text));
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant(int(ToQtAlignment(m_state.AlignmentOf(index.column()))));
    return {};
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Checked against the state, whose columns are indexed below, and not against m_columns, which
    // may differ from it for a moment.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_state.ColumnCount())
        return {};
    if (role == Qt::DisplayRole)
        return ToQt(m_state.columns[(size_t)section].title);
    if (role == Qt::TextAlignmentRole)
        return QVariant(int(ToQtAlignment(m_state.AlignmentOf(section))));
    return {};
}

void ListModel::ColumnInserted(int col)
{
    beginInsertColumns(QModelIndex(), col, col);
    ++m_columns;
    endInsertColumns();
}

void ListModel::ColumnRemoved(int col)
{
    beginRemoveColumns(QModelIndex(), col, col);
    --m_columns;
    endRemoveColumns();
}

void ListHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logical;
    opt.state |= isEnabled() ? QStyle::State_Enabled : QStyle::State_None;
    opt.state |= logical == m_pressed ? QStyle::State_Sunken : QStyle::State_Raised;
    const QVariant align = model()->headerData(logical, orientation(), Qt::TextAlignmentRole);
    opt.textAlignment = align.isValid() ? Qt::Alignment(align.toInt()) : defaultAlignment();
    const QString title = model()->headerData(logical, orientation(), Qt::DisplayRole).toString();
    const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &opt, this);
    // The style keeps margins inside a section, so the title is cut to the label's width and not
    // the section's.
    opt.text = opt.fontMetrics.elidedText(title, Qt::ElideRight, label.width());
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
}

void ListHeader::mousePressEvent(QMouseEvent* e)
{
    if (sectionsClickable() && e->button() == Qt::LeftButton)
        SetPressed(logicalIndexAt(e->position().toPoint()));
    QHeaderView::mousePressEvent(e);
}

void ListHeader::mouseReleaseEvent(QMouseEvent* e)
{
    // Any button's release clears the look, before the base class reports a click.
    SetPressed(-1);
    QHeaderView::mouseReleaseEvent(e);
}

void ListHeader::SetPressed(int logical)
{
    m_pressed = logical;
    viewport()->update();
}

void ListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    if ((opt.state & QStyle::State_Selected) && !m_state.ShowsSelectionIn(index.column(), m_list->hasFocus()))
        opt.state &= ~QStyle::State_Selected;
    // Tests the state as changed above, so a selected row's cell that does not show the selection
    // still turns blue when hot.
    if (!(opt.state & QStyle::State_Selected) && m_state.IsHot(index.row()))
        opt.palette.setColor(QPalette::Text, kHot);
    QStyledItemDelegate::paint(painter, opt, index);
}

QSize ListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The same height ListView places its rows by: a font 13 pixels high gives 15.
    size.setHeight(ListRowHeight(m_list));
    return size;
}

}  // namespace kv::win
