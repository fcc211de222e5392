// SysListView32 in report view. The rows live in the control's own storage (strings in the
// program's code page) behind a Qt table model; the view asks only for the cells it paints, so
// tens of thousands of rows cost no widget and no Qt item each.
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/user/controls/control_internal.h"
#include "platform/win32/user/controls/list_cells.h"

namespace kv::win {
namespace {

constexpr int kDefaultColumnWidth = 50;  // a column inserted without LVCF_WIDTH
constexpr int kHoverSelectMs = 400;      // the system's default hover time
constexpr int kAutosize = -1;            // LVSCW_AUTOSIZE
constexpr int kAutosizeUseHeader = -2;   // LVSCW_AUTOSIZE_USEHEADER
constexpr LONG kLabelRect = 2;           // LVIR_LABEL: the first column's cell only

const QColor kUnfocusedHighlight(0xC0, 0xC0, 0xC0);  // button face, as a selection shown without focus
const QColor kGrid(0xC0, 0xC0, 0xC0);
const QColor kHot(0x00, 0x00, 0xFF);

Qt::Alignment AlignmentOf(int fmt)
{
    switch (fmt & 0x3) {
    case LVCFMT_RIGHT:
        return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Rows of cells by column; the view hears of appended rows in one batch, later.
class ListModel final : public QAbstractTableModel {
public:
    struct Column {
        std::string title;
        int fmt = LVCFMT_LEFT;
        int subItem = 0;
    };

    // `afterQueuedFlush` runs once the view has heard of the rows appended in one turn.
    ListModel(QObject* parent, std::function<void()> afterQueuedFlush)
        : QAbstractTableModel(parent), m_afterQueuedFlush(std::move(afterQueuedFlush))
    {
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_shownRows; }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : (int)m_columns.size();
    }

    // The view asks for the index of every row when it lays them out: no virtual counts here.
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override
    {
        if (parent.isValid() || row < 0 || row >= m_shownRows || column < 0 || column >= (int)m_columns.size())
            return {};
        return createIndex(row, column);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole) {
            const std::string_view text = Text(index.row(), index.column());
            return text.empty() ? QVariant() : QVariant(ToQt(text));
        }
        if (role == Qt::TextAlignmentRole)
            return QVariant(int(AlignmentOfColumn(index.column())));
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= (int)m_columns.size())
            return {};
        if (role == Qt::DisplayRole)
            return ToQt(m_columns[(size_t)section].title);
        if (role == Qt::TextAlignmentRole)
            return QVariant(int(AlignmentOfColumn(section)));
        return {};
    }

    int ItemCount() const { return m_cells.Rows(); }
    int ColumnCount() const { return (int)m_columns.size(); }
    Column* ColumnAt(int col) { return col >= 0 && col < ColumnCount() ? &m_columns[(size_t)col] : nullptr; }
    void ColumnChanged(int col) { emit headerDataChanged(Qt::Horizontal, col, col); }

    // Inserts before `at`, or appends when `at` is past the end; the cells move with it.
    int InsertColumn(int at, Column column)
    {
        Flush();
        at = std::clamp(at, 0, ColumnCount());
        beginInsertColumns(QModelIndex(), at, at);
        m_columns.insert(m_columns.begin() + at, std::move(column));
        m_cells.SetColumns(ColumnCount(), at, -1);
        endInsertColumns();
        return at;
    }

    bool DeleteColumn(int col)
    {
        if (col < 0 || col >= ColumnCount())
            return false;
        Flush();
        beginRemoveColumns(QModelIndex(), col, col);
        m_columns.erase(m_columns.begin() + col);
        m_cells.SetColumns(ColumnCount(), -1, col);
        endRemoveColumns();
        return true;
    }

    int InsertItem(int at, const char* text)
    {
        at = std::min(at, ItemCount());
        if (at == ItemCount()) {
            m_cells.InsertRow(at);
            m_cells.Set(at, 0, text);
            ScheduleFlush();
            return at;
        }
        Flush();
        beginInsertRows(QModelIndex(), at, at);
        m_cells.InsertRow(at);
        m_cells.Set(at, 0, text);
        ++m_shownRows;
        endInsertRows();
        return at;
    }

    bool SetText(int row, int sub, const char* text)
    {
        if (row < 0 || row >= ItemCount() || sub < 0 || sub >= m_cells.Columns())
            return false;
        m_cells.Set(row, sub, text);
        if (row < m_shownRows && sub < ColumnCount())
            emit dataChanged(index(row, sub), index(row, sub), {Qt::DisplayRole});
        return true;
    }

    // The cell's text; empty for a cell never set or past the columns. The row must exist.
    std::string_view Text(int row, int sub) const
    {
        return sub >= 0 && sub < m_cells.Columns() ? m_cells.Text(row, sub) : std::string_view();
    }

    bool DeleteItem(int row)
    {
        if (row < 0 || row >= ItemCount())
            return false;
        Flush();
        beginRemoveRows(QModelIndex(), row, row);
        m_cells.DeleteRow(row);
        --m_shownRows;
        endRemoveRows();
        return true;
    }

    void DeleteAll()
    {
        beginResetModel();
        m_cells.Clear();
        m_shownRows = 0;
        m_flushQueued = false;
        endResetModel();
    }

    void Reserve(int count) { m_cells.Reserve(count); }

    // Tells the view about the rows appended since it last heard, in one batch.
    void Flush()
    {
        m_flushQueued = false;
        if (m_shownRows >= ItemCount())
            return;
        beginInsertRows(QModelIndex(), m_shownRows, ItemCount() - 1);
        m_shownRows = ItemCount();
        endInsertRows();
    }

private:
    Qt::Alignment AlignmentOfColumn(int col) const
    {
        // The first column is always left-aligned in report view.
        return col <= 0 || col >= ColumnCount() ? AlignmentOf(LVCFMT_LEFT) : AlignmentOf(m_columns[(size_t)col].fmt);
    }

    void ScheduleFlush()
    {
        if (m_flushQueued)
            return;
        m_flushQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_flushQueued)
                    return;  // a message flushed already, or the rows went
                Flush();
                m_afterQueuedFlush();
            },
            Qt::QueuedConnection);
    }

    std::vector<Column> m_columns;
    ListCells m_cells;
    int m_shownRows = 0;
    bool m_flushQueued = false;
    std::function<void()> m_afterQueuedFlush;
};

// The column headers: a title too wide for its column ends in an ellipsis, as a cell's text
// does, and a clickable header looks pressed while the button is down on it.
class ListHeader final : public QHeaderView {
public:
    explicit ListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override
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
        opt.text = opt.fontMetrics.elidedText(title, Qt::ElideRight, label.width());
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        if (sectionsClickable() && e->button() == Qt::LeftButton)
            SetPressed(logicalIndexAt(e->position().toPoint()));
        QHeaderView::mousePressEvent(e);
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        SetPressed(-1);
        QHeaderView::mouseReleaseEvent(e);
    }

private:
    void SetPressed(int logical)
    {
        m_pressed = logical;
        viewport()->update();
    }

    int m_pressed = -1;
};

class ListView;

// Paints a cell as the list view does: the selection in the first column only unless whole
// rows are selected, no selection without focus unless LVS_SHOWSELALWAYS, the hot row in blue.
class ListDelegate final : public QStyledItemDelegate {
public:
    explicit ListDelegate(ListView* view);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ListView* m_view;
};

class ListView final : public QTreeView {
public:
    ListView(HWND hwnd, DWORD style, DWORD exStyle, QWidget* parent)
        : QTreeView(parent), m_hwnd(hwnd), m_style(style), m_model(new ListModel(this, [this] { SettleRows(); }))
    {
        setHeader(new ListHeader(this));
        setModel(m_model);
        setItemDelegate(new ListDelegate(this));
        setRootIsDecorated(false);
        setItemsExpandable(false);
        setIndentation(0);
        setUniformRowHeights(true);
        setSortingEnabled(false);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                 : QAbstractItemView::ExtendedSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setTextElideMode(Qt::ElideRight);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        viewport()->setMouseTracking(true);

        // Without the focus a list view shows its selection in button face.
        ApplyListControlLook(this, style, exStyle);
        QPalette pal = palette();
        pal.setColor(QPalette::Inactive, QPalette::Highlight, kUnfocusedHighlight);
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
        setPalette(pal);

        QHeaderView* head = header();
        head->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        head->setHighlightSections(false);
        head->setSortIndicatorShown(false);
        head->setStretchLastSection(false);
        head->setSectionsMovable(false);
        head->setMinimumSectionSize(0);
        head->setDefaultSectionSize(kDefaultColumnWidth);
        head->setSectionResizeMode(QHeaderView::Interactive);
        // Without LVS_NOSORTHEADER the headers are buttons that report a click (and sort nothing).
        head->setSectionsClickable(!(style & LVS_NOSORTHEADER));
        head->setHidden((style & LVS_NOCOLUMNHEADER) != 0);
        connect(head, &QHeaderView::sectionClicked, this, [this](int col) { NotifyColumnClick(col); });

        m_hoverTimer.setSingleShot(true);
        m_hoverTimer.setInterval(kHoverSelectMs);
        connect(&m_hoverTimer, &QTimer::timeout, this, [this] { SelectHotRow(); });
    }

    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam, bool* handled);
    [[gnu::noinline]] LRESULT OtherMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool* handled);

    bool ShowsSelectionIn(int column) const
    {
        if (column > 0 && !(m_exStyle & LVS_EX_FULLROWSELECT))
            return false;
        return (m_style & LVS_SHOWSELALWAYS) || hasFocus();
    }
    bool IsHot(int row) const { return row >= 0 && row == m_hot; }
    int RowHeight() const { return fontMetrics().height() + 2; }

protected:
    void mouseMoveEvent(QMouseEvent* e) override
    {
        SetHot(RowAt(e->position().toPoint()));
        QTreeView::mouseMoveEvent(e);
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        SetHot(RowAt(e->position().toPoint()));
        m_skipRelease = false;
        QTreeView::mousePressEvent(e);
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const QPoint pos = e->position().toPoint();
        const Qt::MouseButton button = e->button();
        QTreeView::mouseReleaseEvent(e);
        if (m_skipRelease) {
            m_skipRelease = false;
            return;
        }
        // A click reports on release, the left button as NM_CLICK, the right one as NM_RCLICK.
        if (button == Qt::LeftButton)
            NotifyClick(NM_CLICK, pos);
        else if (button == Qt::RightButton)
            NotifyClick(NM_RCLICK, pos);
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        const QPoint pos = e->position().toPoint();
        const Qt::MouseButton button = e->button();
        QTreeView::mouseDoubleClickEvent(e);
        // The second click of a double click reports as NM_DBLCLK alone.
        m_skipRelease = true;
        if (button == Qt::LeftButton)
            NotifyClick(NM_DBLCLK, pos);
    }

    bool viewportEvent(QEvent* e) override
    {
        if (e->type() == QEvent::Leave)
            SetHot(-1);
        return QTreeView::viewportEvent(e);
    }

    void focusInEvent(QFocusEvent* e) override
    {
        QTreeView::focusInEvent(e);
        viewport()->update();
    }

    void focusOutEvent(QFocusEvent* e) override
    {
        QTreeView::focusOutEvent(e);
        viewport()->update();
    }

    void paintEvent(QPaintEvent* e) override
    {
        QTreeView::paintEvent(e);
        if (m_exStyle & LVS_EX_GRIDLINES)
            PaintGrid();
    }

private:
    // The rows a fill appended are laid out and the scroll bars follow them now, before the view
    // is next painted: left to the toolkit, it paints the view once as it was and once more
    // when the vertical scroll bar it shows later takes its room.
    void SettleRows()
    {
        executeDelayedItemsLayout();
        if (isVisible())
            setVerticalScrollBarPolicy(verticalScrollBarPolicy());  // lays the scroll bars out at once
    }

    // Grid lines run through the whole client area, below the last row too.
    void PaintGrid()
    {
        QPainter painter(viewport());
        painter.setPen(kGrid);
        const int height = viewport()->height();
        const int width = std::min(viewport()->width(), header()->length() - header()->offset());
        for (int visual = 0; visual < header()->count(); ++visual) {
            const int logical = header()->logicalIndex(visual);
            if (header()->isSectionHidden(logical))
                continue;
            const int x = header()->sectionViewportPosition(logical) + header()->sectionSize(logical) - 1;
            painter.drawLine(x, 0, x, height);
        }
        const int pitch = RowHeight();
        const int top = m_model->rowCount() > 0 ? visualRect(m_model->index(0, 0)).top() : 0;
        for (int y = top + pitch - 1; y < height; y += pitch) {
            if (y >= 0)
                painter.drawLine(0, y, width, y);
        }
    }

    // The row across which a viewport point lies, or -1 (below the last row, beside the columns).
    int RowAt(QPoint pos) const
    {
        if (m_model->ColumnCount() == 0 || pos.x() < 0 || pos.y() < 0 || pos.x() >= viewport()->width() ||
            pos.y() >= viewport()->height() || pos.x() >= header()->length() - header()->offset())
            return -1;
        const int firstColumn = header()->logicalIndex(0);
        const QModelIndex index = indexAt(QPoint(header()->sectionViewportPosition(firstColumn), pos.y()));
        return index.isValid() ? index.row() : -1;
    }

    QPoint ToClient(QPoint viewportPos) const { return viewport()->mapTo(this, viewportPos); }
    QPoint FromClient(QPoint clientPos) const { return viewport()->mapFrom(this, clientPos); }

    void SetHot(int row)
    {
        if (!(m_exStyle & LVS_EX_TRACKSELECT))
            row = -1;
        if (row == m_hot)
            return;
        m_hot = row;
        viewport()->update();
        // Resting on a row selects it after the hover time, as tracking selection does.
        if (row >= 0)
            m_hoverTimer.start();
        else
            m_hoverTimer.stop();
    }

    void SelectHotRow()
    {
        if (m_hot < 0 || m_hot >= m_model->rowCount())
            return;
        selectionModel()->setCurrentIndex(m_model->index(m_hot, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    void NotifyClick(UINT code, QPoint pos)
    {
        const WindowRecord* rec = FindWindowRecord(m_hwnd);
        if (rec == nullptr)
            return;
        NMITEMACTIVATE nm{};
        nm.iItem = RowAt(pos);
        nm.iSubItem = std::max(0, columnAt(pos.x()));
        const QPoint client = ToClient(pos);
        nm.ptAction = POINT{client.x(), client.y()};
        NotifyParent(*rec, code, &nm.hdr);
    }

    void NotifyColumnClick(int col)
    {
        const WindowRecord* rec = FindWindowRecord(m_hwnd);
        if (rec == nullptr)
            return;
        NMLISTVIEW nm{};
        nm.iItem = -1;
        nm.iSubItem = col;
        NotifyParent(*rec, LVN_COLUMNCLICK, &nm.hdr);
    }

    DWORD SetExtendedStyle(DWORD mask, DWORD style)
    {
        const DWORD old = m_exStyle;
        m_exStyle = mask == 0 ? style : (old & ~mask) | (style & mask);
        setAllColumnsShowFocus((m_exStyle & LVS_EX_FULLROWSELECT) != 0);
        if (!(m_exStyle & LVS_EX_TRACKSELECT))
            SetHot(-1);
        viewport()->update();
        return old;
    }

    bool IsSelected(int row) const { return selectionModel()->isSelected(m_model->index(row, 0)); }

    void SetSelected(int row, bool selected)
    {
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::Rows;
        if (!selected)
            flags |= QItemSelectionModel::Deselect;
        else if (selectionMode() == QAbstractItemView::SingleSelection)
            flags |= QItemSelectionModel::ClearAndSelect;
        else
            flags |= QItemSelectionModel::Select;
        selectionModel()->select(m_model->index(row, 0), flags);
    }

    void SetState(int row, UINT state, UINT mask)
    {
        if (mask & LVIS_SELECTED)
            SetSelected(row, (state & LVIS_SELECTED) != 0);
        if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
            selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
    }

    UINT State(int row) const
    {
        UINT state = IsSelected(row) ? LVIS_SELECTED : 0;
        if (currentIndex().isValid() && currentIndex().row() == row)
            state |= LVIS_FOCUSED;
        return state;
    }

    int NextItem(int start, UINT flags) const
    {
        const int count = m_model->rowCount();
        for (int row = std::max(-1, start) + 1; row < count; ++row) {
            if ((flags & LVNI_SELECTED) && !IsSelected(row))
                continue;
            if ((flags & LVNI_FOCUSED) && !(State(row) & LVIS_FOCUSED))
                continue;
            return row;
        }
        return -1;
    }

    int SelectedCount() const
    {
        int count = 0;
        for (int row = 0; row < m_model->rowCount(); ++row)
            count += IsSelected(row) ? 1 : 0;
        return count;
    }

    // Copies at most cchTextMax - 1 bytes and a terminator; returns the bytes copied.
    static int CopyText(std::string_view text, LPSTR buffer, int size)
    {
        if (buffer == nullptr || size <= 0)
            return 0;
        const int n = std::min((int)text.size(), size - 1);
        if (n > 0)  // an empty view's data() may be null, which memcpy must not be given
            std::memcpy(buffer, text.data(), (size_t)n);
        buffer[n] = '\0';
        return n;
    }

    // LPSTR_TEXTCALLBACK ((LPSTR)-1) asks the parent for the text: this list keeps none.
    static const char* TextOf(LPCSTR text) { return text == (LPCSTR)-1 ? nullptr : text; }
    static std::string TitleOf(LPCSTR text)
    {
        const char* title = TextOf(text);
        return title ? std::string(title) : std::string();
    }

    BOOL GetColumn(int col, LVCOLUMNA* out)
    {
        ListModel::Column* column = m_model->ColumnAt(col);
        if (column == nullptr || out == nullptr)
            return FALSE;
        if (out->mask & LVCF_FMT)
            out->fmt = column->fmt;
        if (out->mask & LVCF_WIDTH)
            out->cx = header()->sectionSize(col);
        if (out->mask & LVCF_TEXT)
            CopyText(column->title, out->pszText, out->cchTextMax);
        if (out->mask & LVCF_SUBITEM)
            out->iSubItem = column->subItem;
        return TRUE;
    }

    BOOL SetColumn(int col, const LVCOLUMNA& in)
    {
        ListModel::Column* column = m_model->ColumnAt(col);
        if (column == nullptr)
            return FALSE;
        if (in.mask & LVCF_FMT)
            column->fmt = in.fmt;
        if (in.mask & LVCF_TEXT)
            column->title = TitleOf(in.pszText);
        if (in.mask & LVCF_SUBITEM)
            column->subItem = in.iSubItem;
        if (in.mask & LVCF_WIDTH)
            header()->resizeSection(col, std::max(0, in.cx));
        m_model->ColumnChanged(col);
        return TRUE;
    }

    int InsertColumn(int at, const LVCOLUMNA& in)
    {
        ListModel::Column column;
        if (in.mask & LVCF_FMT)
            column.fmt = in.fmt;
        if (in.mask & LVCF_TEXT)
            column.title = TitleOf(in.pszText);
        const int col = m_model->InsertColumn(at, column);
        m_model->ColumnAt(col)->subItem = (in.mask & LVCF_SUBITEM) ? in.iSubItem : col;
        header()->resizeSection(col, (in.mask & LVCF_WIDTH) ? std::max(0, in.cx) : kDefaultColumnWidth);
        return col;
    }

    BOOL SetColumnWidth(int col, int width)
    {
        if (m_model->ColumnAt(col) == nullptr)
            return FALSE;
        if (width == kAutosize || width == kAutosizeUseHeader) {
            int fit = sizeHintForColumn(col);
            if (width == kAutosizeUseHeader)
                fit = std::max(fit, header()->sectionSizeHint(col));
            width = fit;
        }
        header()->resizeSection(col, std::max(0, width));
        return TRUE;
    }

    BOOL ItemRect(int row, RECT* rc)
    {
        if (rc == nullptr || row < 0 || row >= m_model->rowCount())
            return FALSE;
        const QRect cell = visualRect(m_model->index(row, 0));
        QRect rect(-header()->offset(), cell.top(), header()->length(), cell.height());
        if (rc->left == kLabelRect)
            rect = cell;
        const QPoint topLeft = ToClient(rect.topLeft());
        rc->left = topLeft.x();
        rc->top = topLeft.y();
        rc->right = topLeft.x() + rect.width();
        rc->bottom = topLeft.y() + rect.height();
        return TRUE;
    }

    int HitTest(LVHITTESTINFO* info, bool subItems)
    {
        if (info == nullptr)
            return -1;
        const QPoint pos = FromClient(QPoint(info->pt.x, info->pt.y));
        info->iItem = RowAt(pos);
        info->iSubItem = subItems && info->iItem >= 0 ? std::max(0, columnAt(pos.x())) : 0;
        info->flags = info->iItem >= 0 ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
        return info->iItem;
    }

    HWND m_hwnd;
    DWORD m_style;
    DWORD m_exStyle = 0;
    ListModel* m_model;
    int m_hot = -1;
    bool m_skipRelease = false;
    QTimer m_hoverTimer;
};

ListDelegate::ListDelegate(ListView* view) : QStyledItemDelegate(view), m_view(view) {}

void ListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    if ((opt.state & QStyle::State_Selected) && !m_view->ShowsSelectionIn(index.column()))
        opt.state &= ~QStyle::State_Selected;
    if (!(opt.state & QStyle::State_Selected) && m_view->IsHot(index.row()))
        opt.palette.setColor(QPalette::Text, kHot);
    QStyledItemDelegate::paint(painter, opt, index);
}

QSize ListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(m_view->RowHeight());
    return size;
}

// The messages that fill a list, on a short path of their own: a program sends one per cell.
LRESULT ListView::Message(UINT msg, WPARAM wParam, LPARAM lParam, bool* handled)
{
    if (msg == LVM_SETITEMTEXTA) {
        *handled = true;
        const LVITEMA* item = reinterpret_cast<const LVITEMA*>(lParam);
        return item != nullptr && m_model->SetText((int)wParam, item->iSubItem, TextOf(item->pszText));
    }
    if (msg == LVM_INSERTITEMA) {
        *handled = true;
        const LVITEMA* item = reinterpret_cast<const LVITEMA*>(lParam);
        if (item == nullptr || item->iItem < 0 || item->iSubItem != 0)
            return -1;
        const int row = m_model->InsertItem(item->iItem, (item->mask & LVIF_TEXT) ? TextOf(item->pszText) : nullptr);
        if (item->mask & LVIF_STATE) {
            m_model->Flush();
            SetState(row, item->state, item->stateMask);
        }
        return row;
    }
    return OtherMessage(msg, wParam, lParam, handled);
}

LRESULT ListView::OtherMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool* handled)
{
    *handled = true;
    // Whatever looks at the view's rows (selection, geometry) needs the appended rows shown.
    if (msg != LVM_GETITEMTEXTA && msg != LVM_GETITEMCOUNT)
        m_model->Flush();

    switch (msg) {
    case LVM_GETITEMCOUNT:
        return m_model->ItemCount();
    case LVM_SETITEMCOUNT:
        m_model->Reserve((int)wParam);
        return TRUE;
    case LVM_INSERTCOLUMNA:
        return lParam ? InsertColumn((int)wParam, *reinterpret_cast<const LVCOLUMNA*>(lParam)) : -1;
    case LVM_DELETECOLUMN:
        return m_model->DeleteColumn((int)wParam);
    case LVM_GETCOLUMNA:
        return GetColumn((int)wParam, reinterpret_cast<LVCOLUMNA*>(lParam));
    case LVM_SETCOLUMNA:
        return lParam ? SetColumn((int)wParam, *reinterpret_cast<const LVCOLUMNA*>(lParam)) : FALSE;
    case LVM_SETCOLUMNWIDTH:
        return SetColumnWidth((int)wParam, (short)LOWORD(lParam));
    case LVM_GETCOLUMNWIDTH:
        return m_model->ColumnAt((int)wParam) ? header()->sectionSize((int)wParam) : 0;
    case LVM_GETITEMTEXTA: {
        LVITEMA* item = reinterpret_cast<LVITEMA*>(lParam);
        if (item == nullptr)
            return 0;
        const int row = (int)wParam;
        if (row < 0 || row >= m_model->ItemCount())
            return CopyText(std::string_view(), item->pszText, item->cchTextMax);
        return CopyText(m_model->Text(row, item->iSubItem), item->pszText, item->cchTextMax);
    }
    case LVM_SETITEMA: {
        const LVITEMA* item = reinterpret_cast<const LVITEMA*>(lParam);
        if (item == nullptr || item->iItem < 0 || item->iItem >= m_model->ItemCount())
            return FALSE;
        if ((item->mask & LVIF_TEXT) && !m_model->SetText(item->iItem, item->iSubItem, TextOf(item->pszText)))
            return FALSE;
        if ((item->mask & LVIF_STATE) && item->iSubItem == 0)
            SetState(item->iItem, item->state, item->stateMask);
        return TRUE;
    }
    case LVM_GETITEMA: {
        LVITEMA* item = reinterpret_cast<LVITEMA*>(lParam);
        if (item == nullptr || item->iItem < 0 || item->iItem >= m_model->ItemCount())
            return FALSE;
        if (item->mask & LVIF_TEXT)
            CopyText(m_model->Text(item->iItem, item->iSubItem), item->pszText, item->cchTextMax);
        if (item->mask & LVIF_STATE)
            item->state = State(item->iItem) & item->stateMask;
        return TRUE;
    }
    case LVM_DELETEITEM:
        return m_model->DeleteItem((int)wParam);
    case LVM_DELETEALLITEMS:
        m_model->DeleteAll();
        SetHot(-1);
        return TRUE;
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return m_exStyle;
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
        return SetExtendedStyle((DWORD)wParam, (DWORD)lParam);
    case LVM_GETHOTITEM:
        return m_hot;
    case LVM_SETHOTITEM: {
        const int old = m_hot;
        SetHot((int)wParam >= 0 && (int)wParam < m_model->rowCount() ? (int)wParam : -1);
        return old;
    }
    case LVM_GETNEXTITEM:
        return NextItem((int)wParam, LOWORD(lParam));
    case LVM_GETSELECTEDCOUNT:
        return SelectedCount();
    case LVM_SETITEMSTATE: {
        const LVITEMA* item = reinterpret_cast<const LVITEMA*>(lParam);
        if (item == nullptr)
            return FALSE;
        const int row = (int)wParam;
        if (row == -1) {
            for (int r = 0; r < m_model->rowCount(); ++r)
                SetState(r, item->state, item->stateMask);
            return TRUE;
        }
        if (row < 0 || row >= m_model->rowCount())
            return FALSE;
        SetState(row, item->state, item->stateMask);
        return TRUE;
    }
    case LVM_GETITEMSTATE:
        return (int)wParam >= 0 && (int)wParam < m_model->rowCount() ? (State((int)wParam) & (UINT)lParam) : 0;
    case LVM_GETITEMRECT:
        return ItemRect((int)wParam, reinterpret_cast<RECT*>(lParam));
    case LVM_HITTEST:
        return HitTest(reinterpret_cast<LVHITTESTINFO*>(lParam), false);
    case LVM_SUBITEMHITTEST:
        return HitTest(reinterpret_cast<LVHITTESTINFO*>(lParam), true);
    case LVM_ENSUREVISIBLE:
        if ((int)wParam < 0 || (int)wParam >= m_model->rowCount())
            return FALSE;
        scrollTo(m_model->index((int)wParam, 0));
        return TRUE;
    case LVM_GETHEADER:
        return 0;  // the headers are part of this control, not a window of their own
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
        *handled = false;
        return 0;
    }
}

}  // namespace

void RegisterListViewClass() { WidgetClass<ListView>::Register(WC_LISTVIEWA); }

}  // namespace kv::win
