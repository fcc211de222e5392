// The list view's painting half: a scroll area of its own over the list's state
// (controls/listview.h). The rows are of one height, so the rows shown follow from the scroll
// position alone, and a row appended costs the view nothing until it is laid out. Only the rows
// in sight are ever looked at to paint; the column headers are a QHeaderView over a table
// model that answers for the cells. The user's clicks and keys become selections and focus
// moves of the list's logic, and notifications to its parent.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "platform/win32/user/controls/listview.h"
#include "platform/win32/user/host/accessibility.h"
#include "platform/win32/user/host/controls/control_widgets.h"
#include "platform/win32/user/host/controls/list_look.h"
#include "platform/win32/user/host/controls/listview_paint.h"
#include "platform/win32/user/host/qt_host.h"

namespace kv::win {
namespace {

constexpr int kHoverSelectMs = 400;      // the system's default hover time
constexpr int kDragScrollMs = 50;        // a row scrolled into sight this often during a drag
constexpr int kAutosize = -1;            // LVSCW_AUTOSIZE
constexpr int kAutosizeUseHeader = -2;   // LVSCW_AUTOSIZE_USEHEADER
constexpr int kAutosizeRows = 1000;      // rows an autosized column measures, those in sight first

const QColor kUnfocusedHighlight(0xC0, 0xC0, 0xC0);  // button face, as a selection shown without focus
const QColor kGrid(0xC0, 0xC0, 0xC0);

class ListView final : public QAbstractScrollArea {
public:
    ListView(WindowRecord& rec, QWidget* parent)
        : QAbstractScrollArea(parent),
          m_hwnd(rec.hwnd),
          m_state(*ListViewClass::Ensure(rec)),
          m_model(new ListModel(m_state, this)),
          m_header(new ListHeader(this)),
          m_delegate(new ListDelegate(m_state, this))
    {
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_InputMethodEnabled, false);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        viewport()->setBackgroundRole(QPalette::Base);
        viewport()->setMouseTracking(true);
        verticalScrollBar()->setRange(0, 0);
        horizontalScrollBar()->setRange(0, 0);

        // Without the focus a list view shows its selection in button face.
        ApplyListControlLook(this, rec.style, rec.exStyle);
        QPalette pal = palette();
        pal.setColor(QPalette::Inactive, QPalette::Highlight, kUnfocusedHighlight);
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
        setPalette(pal);

        QHeaderView* head = m_header;
        head->setModel(m_model);
        head->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        head->setHighlightSections(false);
        head->setSortIndicatorShown(false);
        head->setStretchLastSection(false);
        head->setSectionsMovable(false);
        head->setFirstSectionMovable(false);
        head->setMinimumSectionSize(0);
        head->setDefaultSectionSize(kListDefaultColumnWidth);
        head->setSectionResizeMode(QHeaderView::Interactive);
        // Without LVS_NOSORTHEADER the headers are buttons that report a click (and sort nothing).
        head->setSectionsClickable(!(rec.style & LVS_NOSORTHEADER));
        head->setHidden((rec.style & LVS_NOCOLUMNHEADER) != 0);
        connect(head, &QHeaderView::sectionClicked, this, [this](int col) { NotifyColumnClick(col); });
        connect(head, &QHeaderView::sectionResized, this, [this] { ColumnsMoved(); });
        connect(head, &QHeaderView::sectionCountChanged, this, [this] { ColumnsMoved(); });
        connect(head, &QHeaderView::geometriesChanged, this, [this] { UpdateGeometries(); });

        m_hoverTimer.setSingleShot(true);
        m_hoverTimer.setInterval(kHoverSelectMs);
        connect(&m_hoverTimer, &QTimer::timeout, this, [this] { SelectHotRow(); });
        // The pointer held above or below the rows during a drag scrolls them a row at a time.
        m_dragScrollTimer.setInterval(kDragScrollMs);
        connect(&m_dragScrollTimer, &QTimer::timeout, this, [this] { DragScroll(); });
        // A row pressed is scrolled into sight only once a double click can no longer come.
        m_pressScrollTimer.setSingleShot(true);
        connect(&m_pressScrollTimer, &QTimer::timeout, this, [this] {
            if (m_state.pressRow >= 0 && m_state.pressRow == m_state.focus && m_pressColumn == m_state.focusColumn)
                ScrollTo(m_state.focus, m_state.focusColumn);
        });
    }

    int RowHeight() const { return ListRowHeight(this); }

    // ---- what the list's logic asks of its view, through the driver

    void Show(ControlChange what)
    {
        switch (what) {
        case ControlChange::rows:
            // Rows appended in one turn reach the scroll bars together, before the view is next
            // painted; left to the toolkit, the view would be painted once without its vertical
            // scroll bar and again when it comes.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_state.layoutPending)
                        Settle();
                },
                Qt::QueuedConnection);
            break;
        case ControlChange::hot:
            viewport()->update();
            // Resting on a row selects it after the hover time, as tracking selection does.
            if (m_state.hot >= 0)
                m_hoverTimer.start();
            else
                m_hoverTimer.stop();
            break;
        default:  // the selection, the extended styles
            viewport()->update();
            break;
        }
    }

    void RowChanged(int row)
    {
        if (row < 0)
            viewport()->update();
        else
            UpdateRow(row);
    }

    void FocusMoved(int from, bool scroll)
    {
        UpdateRow(from);
        const int row = m_state.focus;
        if (row >= 0 && isVisible()) {
            if (scroll)
                ScrollTo(row, m_state.focusColumn);
            UpdateRow(row);
        }
    }

    // A title, the font or the style changed: the header's height is measured again.
    void ColumnInserted(int col)
    {
        m_headerHeight = -1;
        m_model->ColumnInserted(col);
    }
    void ColumnRemoved(int col)
    {
        m_headerHeight = -1;
        m_model->ColumnRemoved(col);
    }
    void ColumnChanged(int col)
    {
        m_headerHeight = -1;
        m_model->ColumnChanged(col);
        viewport()->update();
    }
    int ColumnWidth(int col) const { return m_header->sectionSize(col); }

    void SizeColumn(int col, int width)
    {
        if (width == kAutosize || width == kAutosizeUseHeader) {
            int fit = SizeHintForColumn(col);
            if (width == kAutosizeUseHeader)
                fit = std::max(fit, m_header->sectionSizeHint(col));
            width = fit;
        }
        m_header->resizeSection(col, std::max(0, width));
    }

    bool ItemRect(int row, bool label, RECT* rc)
    {
        if (m_state.layoutPending)
            Settle();  // the geometry of rows appended in this turn
        const QRect cell(m_header->sectionViewportPosition(0), RowTop(row), m_header->sectionSize(0), RowHeight());
        QRect rect(-m_header->offset(), cell.top(), m_header->length(), cell.height());
        if (label)
            rect = cell;
        const QPoint topLeft = ToClient(rect.topLeft());
        rc->left = topLeft.x();
        rc->top = topLeft.y();
        rc->right = topLeft.x() + rect.width();
        rc->bottom = topLeft.y() + rect.height();
        return true;
    }

    int HitTest(POINT client, int* column)
    {
        if (m_state.layoutPending)
            Settle();
        const QPoint pos = FromClient(QPoint(client.x, client.y));
        *column = m_header->logicalIndexAt(pos.x());
        return RowAt(pos);
    }

    void ScrollTo(int row, int column);

    // What every cell is painted and measured with, as item views start from.
    QStyleOptionViewItem ViewItemOption() const
    {
        QStyleOptionViewItem option;
        option.initFrom(viewport());
        option.state &= ~QStyle::State_MouseOver;
        option.font = font();
        if (!hasFocus())
            option.state &= ~QStyle::State_Active;
        option.state &= ~QStyle::State_HasFocus;
        const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
        option.decorationSize = QSize(icon, icon);
        option.decorationPosition = QStyleOptionViewItem::Left;
        option.decorationAlignment = Qt::AlignCenter;
        option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        option.textElideMode = Qt::ElideRight;
        option.rect = QRect();
        option.showDecorationSelected = true;  // as a tree view has it: the text's alignment counts in the whole cell
        option.locale = locale();
        option.locale.setNumberOptions(QLocale::OmitGroupSeparator);
        option.widget = this;
        return option;
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
            m_headerHeight = -1;
            UpdateGeometries();
        }
        if (e->type() == QEvent::Show)
            Settle();
        return QAbstractScrollArea::event(e);
    }

    void resizeEvent(QResizeEvent* e) override
    {
        QAbstractScrollArea::resizeEvent(e);
        UpdateGeometries();
    }

    void scrollContentsBy(int dx, int) override
    {
        m_pressScrollTimer.stop();  // the user scrolled
        if (dx != 0)
            m_header->setOffset(horizontalScrollBar()->value());
        viewport()->update();
    }

    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    bool viewportEvent(QEvent* e) override
    {
        if (e->type() == QEvent::Leave)
            SetHot(-1);
        return QAbstractScrollArea::viewportEvent(e);
    }

    void focusInEvent(QFocusEvent* e) override
    {
        QAbstractScrollArea::focusInEvent(e);
        // Focus from the keyboard or a program puts the focus on the first row if none has it.
        if (m_state.focus < 0 && Rows() > 0 && e->reason() != Qt::MouseFocusReason) {
            m_state.focus = 0;
            m_state.focusColumn = FirstShownColumn();
        }
        // The focus within the list is on its focused row, as a screen reader is told.
        if (m_state.focus >= 0)
            NotifyWinEvent(EVENT_OBJECT_FOCUS, m_hwnd, OBJID_CLIENT, m_state.focus + 1);
        viewport()->update();
    }

    void focusOutEvent(QFocusEvent* e) override
    {
        QAbstractScrollArea::focusOutEvent(e);
        viewport()->update();
    }

private:
    int Rows() const { return m_state.Rows(); }
    int TopRow() const { return verticalScrollBar()->value(); }

    void ColumnsMoved()
    {
        if (isVisible())
            UpdateGeometries();
        viewport()->update();
    }

    // The header above the rows and the scroll bars' ranges: rows by the row, columns by the pixel.
    void UpdateGeometries()
    {
        if (m_inGeometries)
            return;
        m_inGeometries = true;
        const int height = HeaderHeight();
        setViewportMargins(0, height, 0, 0);
        const QRect vg = viewport()->geometry();
        m_header->setGeometry(vg.left(), vg.top() - height, vg.width(), height);
        QMetaObject::invokeMethod(m_header, "updateGeometries");
        UpdateScrollBars();
        m_inGeometries = false;
    }

    // The header measures every title for its height: that is done again only when a title,
    // the font or the style changes, not for every column width or scroll range.
    int HeaderHeight()
    {
        if (m_header->isHidden())
            return 0;
        if (m_headerHeight < 0) {
            m_headerHeight = std::max(m_header->minimumHeight(), m_header->sizeHint().height());
            m_headerHeight = std::min(m_headerHeight, m_header->maximumHeight());
        }
        return m_headerHeight;
    }

    void UpdateScrollBars()
    {
        QSize size = viewport()->size();
        if (!size.isValid())
            size = QSize(0, 0);
        const int rows = Rows();
        int inView = RowHeight() <= 0 ? rows : size.height() / RowHeight();
        if (rows > 0)
            inView = std::max(1, inView);
        QScrollBar* vbar = verticalScrollBar();
        vbar->setRange(0, rows - inView);
        vbar->setPageStep(inView);
        vbar->setSingleStep(1);

        const int columns = m_header->count();
        int columnsInView = 0;
        for (int width = 0, visual = columns - 1; visual >= 0; --visual) {
            width += m_header->sectionSize(m_header->logicalIndex(visual));
            if (width > size.width())
                break;
            ++columnsInView;
        }
        if (columns > 0)
            columnsInView = std::max(1, columnsInView);
        const int length = m_header->length();
        const QSize most = maximumViewportSize();
        if (most.width() >= length && vbar->maximum() <= 0)
            size = most;
        QScrollBar* hbar = horizontalScrollBar();
        hbar->setPageStep(size.width());
        hbar->setRange(0, std::max(length - size.width(), 0));
        hbar->setSingleStep(std::max(size.width() / (columnsInView + 1), 2));
    }

    int FirstShownColumn() const
    {
        for (int visual = 0; visual < m_header->count(); ++visual) {
            if (!m_header->isSectionHidden(m_header->logicalIndex(visual)))
                return m_header->logicalIndex(visual);
        }
        return 0;
    }

    // The row under a viewport y, or -1; rows above and below the viewport count too.
    int RowAtY(int y) const
    {
        const int h = RowHeight();
        if (Rows() == 0 || h <= 0)
            return -1;
        const int row = TopRow() + (y < 0 ? y - (h - 1) : y) / h;  // rounded down above the top row too
        return row < 0 || row >= Rows() ? -1 : row;
    }
    int RowTop(int row) const { return RowHeight() * (row - TopRow()); }

    // The row across which a viewport point lies, or -1 (below the last row, beside the columns).
    int RowAt(QPoint pos) const
    {
        if (m_state.ColumnCount() == 0 || pos.x() < 0 || pos.y() < 0 || pos.x() >= viewport()->width() ||
            pos.y() >= viewport()->height() || pos.x() >= m_header->length() - m_header->offset())
            return -1;
        return RowAtY(pos.y());
    }
    // The row and column of the cell at a viewport point, or row -1.
    int CellAt(QPoint pos, int* column) const
    {
        const int row = RowAtY(pos.y());
        *column = m_header->logicalIndexAt(pos.x());
        return row >= 0 && *column >= 0 ? row : -1;
    }

    QPoint ToClient(QPoint viewportPos) const { return viewport()->mapTo(this, viewportPos); }
    QPoint FromClient(QPoint clientPos) const { return viewport()->mapFrom(this, clientPos); }
    [[gnu::noinline]] void UpdateRow(int row)
    {
        if (row >= 0)
            viewport()->update(QRect(0, RowTop(row), viewport()->width(), RowHeight()));
    }

    void Settle()
    {
        m_state.layoutPending = false;
        UpdateGeometries();
        if (isVisible())
            setVerticalScrollBarPolicy(verticalScrollBarPolicy());  // lays the scroll bars out at once
        viewport()->update();
    }

    void PaintGrid();
    // What a drag with the left button down selects with the pointer at `pos`.
    void DragSelectTo(QPoint pos, Qt::KeyboardModifiers modifiers);
    void DragScroll();

    void SetFocusRow(int row, int column, bool scroll = true) { m_state.SetFocusRow(row, column, scroll); }
    bool IsSelected(int row) const { return m_state.IsSelected(row); }
    void Select(int from, int to, int command) { m_state.Select(from, to, command); }
    bool Multiple() const { return m_state.Multiple(); }

    // The command a key, a press or a move gives, as item views choose it.
    int CommandFor(int row, QEvent::Type type, Qt::KeyboardModifiers mods, int key = 0, Qt::MouseButton button = Qt::NoButton)
    {
        if (!Multiple()) {
            if (type == QEvent::MouseButtonRelease)
                return kNoUpdate;
            if ((mods & Qt::ControlModifier) && row >= 0 && IsSelected(row) && type != QEvent::MouseMove)
                return kDeselect;
            return kClearAndSelect;
        }
        const bool shift = mods & Qt::ShiftModifier, control = mods & Qt::ControlModifier;
        switch (type) {
        case QEvent::MouseButtonPress: {
            const bool right = button == Qt::RightButton;
            if ((shift || control) && right)
                return kNoUpdate;
            if (!shift && !control && row >= 0 && IsSelected(row))
                return kNoUpdate;
            if (row < 0 && !right && !shift && !control)
                return kClear;
            if (row < 0)
                return kNoUpdate;
            break;
        }
        case QEvent::MouseButtonRelease: {
            const bool right = button == Qt::RightButton;
            if (((row == m_state.pressRow && row >= 0 && IsSelected(row)) || row < 0) && !m_dragSelecting && !shift &&
                !control && (!right || row < 0))
                return kClearAndSelect;
            return kNoUpdate;
        }
        case QEvent::MouseMove:
            if (control)
                return m_controlDragCommand;
            break;
        case QEvent::KeyPress:
            if (key == Qt::Key_Space)
                return control ? kToggle : kSelect;
            if (control)
                return kNoUpdate;
            break;
        default:
            break;
        }
        if (shift)
            return kSelectCurrent;
        if (control)
            return kToggle;
        if (m_dragSelecting)
            return kClear | kSelectCurrent;
        return kClearAndSelect;
    }

    void SetHot(int row) { m_state.SetHot(row); }

    void SelectHotRow()
    {
        if (m_state.hot < 0 || m_state.hot >= Rows())
            return;
        Select(m_state.hot, m_state.hot, kClearAndSelect);
        SetFocusRow(m_state.hot, 0);
    }

    void NotifyClick(UINT code, QPoint pos)
    {
        const WindowRecord* rec = FindWindowRecord(m_hwnd);
        if (rec == nullptr)
            return;
        NMITEMACTIVATE nm{};
        nm.iItem = RowAt(pos);
        nm.iSubItem = std::max(0, m_header->logicalIndexAt(pos.x()));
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

    int WidthHint(int row, int column, const QStyleOptionViewItem& option) const
    {
        return m_delegate->sizeHint(option, m_model->index(row, column)).width();
    }

    // The widest cell of the column among the rows in sight and those around them, as many as
    // an item view measures.
    int SizeHintForColumn(int column) const
    {
        const int rows = Rows();
        if (rows == 0)
            return -1;
        const QStyleOptionViewItem option = ViewItemOption();
        int start = TopRow() < rows ? TopRow() : -1;
        int end = -1;
        if (start >= 0) {
            end = rows - 1;
            for (int i = start, y = 0; i < rows; ++i) {
                y += RowHeight();
                if (y > viewport()->height()) {
                    end = i;
                    break;
                }
            }
        }
        if (start < 0 || end < 0 || end == rows - 1) {
            end = rows - 1;
            start = std::max(0, end - kAutosizeRows);
        }
        int width = 0, measured = 0;
        for (int i = start; i <= end && measured < kAutosizeRows; ++i, ++measured)
            width = std::max(width, WidthHint(i, column, option));
        --end;
        while (measured != kAutosizeRows && (start > 0 || end < rows - 1)) {
            int row;
            if ((measured % 2 && start > 0) || end == rows - 1)
                row = --start;
            else
                row = ++end;
            width = std::max(width, WidthHint(row, column, option));
            ++measured;
        }
        return width;
    }

    // The first row whose text in the focus column begins with what was typed, from the focus
    // on and round again; typing the same letter again steps through the rows that begin with it.
    void Search(const QString& typed)
    {
        if (Rows() == 0 || m_state.ColumnCount() == 0)
            return;
        const bool fresh = typed.isEmpty() || !m_typedTime.isValid() ||
                           m_typedTime.elapsed() > QApplication::keyboardInputInterval();
        m_typedTime.start();
        bool skip = false;
        if (fresh) {
            m_typed = typed;
            skip = m_state.focus >= 0;
        } else {
            m_typed += typed;
        }
        if (m_typed.size() > 1 && m_typed.count(m_typed.back()) == m_typed.size())
            skip = true;
        const int column = m_state.focus >= 0 ? m_state.focusColumn : 0;
        int start = m_state.focus >= 0 ? m_state.focus : 0;
        if (skip)
            start = start < Rows() - 1 ? start + 1 : 0;
        // A run of one letter looks for that letter alone.
        const QString wanted = m_typed.size() > 1 && m_typed.count(m_typed.back()) == m_typed.size() ? m_typed.left(1) : m_typed;
        for (int i = 0; i < Rows(); ++i) {
            const int row = (start + i) % Rows();
            if (ToQt(m_state.Text(row, column)).startsWith(wanted, Qt::CaseInsensitive)) {
                const int command = CommandFor(row, QEvent::None, QGuiApplication::keyboardModifiers());
                if (command & kCurrent) {
                    Select(m_state.anchor >= 0 ? m_state.anchor : row, row, command);
                } else {
                    Select(row, row, command);
                    m_state.anchor = row;
                }
                SetFocusRow(row, column);
                return;
            }
        }
    }

    HWND m_hwnd;
    ListViewState& m_state;
    ListModel* m_model;
    ListHeader* m_header;
    ListDelegate* m_delegate;
    int m_pressColumn = -1;  // with the state's pressRow, the cell the button went down on
    int m_pressY = 0;     // in rows from the top of the list, times the row height
    int m_controlDragCommand = kNoUpdate;
    bool m_noSelectionOnPress = false;
    bool m_dragSelecting = false;
    bool m_skipRelease = false;
    bool m_inGeometries = false;
    int m_headerHeight = -1;  // measured, or -1
    QTimer m_hoverTimer;
    QTimer m_pressScrollTimer;
    QTimer m_dragScrollTimer;
    QPoint m_dragPos;  // where the pointer was last seen during a drag
    Qt::KeyboardModifiers m_dragModifiers;
    QElapsedTimer m_typedTime;
    QString m_typed;
};

void ListView::paintEvent(QPaintEvent* e)
{
    QPainter painter(viewport());
    const QRect area = e->rect();
    const int rows = Rows();
    const int columns = m_header->count();
    const int h = RowHeight();
    if (rows > 0 && columns > 0 && h > 0) {
        QStyleOptionViewItem option = ViewItemOption();
        const QStyle::State state = option.state;
        const bool focused = hasFocus();
        const bool fullRow = (m_state.exStyle & LVS_EX_FULLROWSELECT) != 0;
        // The columns shown, left to right, and where each stands among them.
        std::vector<int> shown;
        for (int visual = 0; visual < columns; ++visual) {
            const int logical = m_header->logicalIndex(visual);
            if (!m_header->isSectionHidden(logical))
                shown.push_back(logical);
        }
        const int first = std::max(TopRow(), RowAtY(std::max(0, area.top())));
        for (int row = first, y = RowTop(first); row >= 0 && row < rows && y <= area.bottom(); ++row, y += h) {
            const bool selected = IsSelected(row);
            for (size_t i = 0; i < shown.size(); ++i) {
                const int column = shown[i];
                const int x = m_header->sectionViewportPosition(column);
                const int width = m_header->sectionSize(column);
                if (x > area.right() || x + width <= area.left())
                    continue;
                QStyleOptionViewItem opt = option;
                opt.state = state;
                opt.viewItemPosition = shown.size() == 1 ? QStyleOptionViewItem::OnlyOne
                                       : i == 0          ? QStyleOptionViewItem::Beginning
                                       : i + 1 == shown.size() ? QStyleOptionViewItem::End
                                                               : QStyleOptionViewItem::Middle;
                if (selected)
                    opt.state |= QStyle::State_Selected;
                if (row + 1 < rows)
                    opt.state |= QStyle::State_Sibling;
                if (focused && !fullRow && row == m_state.focus && column == m_state.focusColumn)
                    opt.state |= QStyle::State_HasFocus;
                if (opt.state & QStyle::State_Enabled)
                    opt.palette.setCurrentColorGroup((opt.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive);
                opt.rect = QRect(x, y, width, h);
                m_delegate->paint(&painter, opt, m_model->index(row, column));
            }
            // With whole rows selected the focus is drawn around the whole row.
            if (focused && fullRow && row == m_state.focus) {
                QStyleOptionFocusRect o;
                o.QStyleOption::operator=(option);
                o.state |= QStyle::State_KeyboardFocusChange;
                const QPalette::ColorGroup cg = (option.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
                o.backgroundColor = option.palette.color(cg, selected ? QPalette::Highlight : QPalette::Window);
                o.rect = QRect(-m_header->offset(), y, m_header->length(), h);
                style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &painter);
            }
        }
    }
    painter.end();
    if (m_state.exStyle & LVS_EX_GRIDLINES)
        PaintGrid();
}

// Grid lines run through the whole client area, below the last row too.
void ListView::PaintGrid()
{
    QPainter painter(viewport());
    painter.setPen(kGrid);
    const int height = viewport()->height();
    const int width = std::min(viewport()->width(), m_header->length() - m_header->offset());
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        if (m_header->isSectionHidden(logical))
            continue;
        const int x = m_header->sectionViewportPosition(logical) + m_header->sectionSize(logical) - 1;
        painter.drawLine(x, 0, x, height);
    }
    const int pitch = RowHeight();
    if (pitch <= 0)
        return;
    // The first line below a row at or after the top of the viewport.
    int y = (Rows() > 0 ? RowTop(0) : 0) + pitch - 1;
    if (y < 0)
        y += (-y + pitch - 1) / pitch * pitch;
    for (; y < height; y += pitch)
        painter.drawLine(0, y, width, y);
}

void ListView::ScrollTo(int row, int column)
{
    if (row < 0 || row >= Rows())
        return;
    if (m_state.layoutPending)
        Settle();  // the scroll range of rows appended in this turn
    QScrollBar* vbar = verticalScrollBar();
    const int top = vbar->value();
    const int bottom = top + vbar->pageStep();
    if (row < top) {
        vbar->setValue(row);
    } else if (row >= bottom) {
        // The row at the bottom, as many rows above it as fit.
        int y = viewport()->height();
        int item = row;
        if (y > RowHeight()) {
            while (item >= 0) {
                y -= RowHeight();
                if (y < 0) {
                    ++item;
                    break;
                }
                --item;
            }
        }
        vbar->setValue(item);
    }
    const int viewportWidth = viewport()->width();
    const int offset = m_header->offset();
    const int position = m_header->sectionPosition(column);
    const int width = m_header->sectionSize(column);
    if (position - offset < 0 || width > viewportWidth)
        horizontalScrollBar()->setValue(position);
    else if (position - offset + width > viewportWidth)
        horizontalScrollBar()->setValue(position - viewportWidth + width);
}

void ListView::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    SetHot(RowAt(pos));
    m_skipRelease = false;
    m_pressScrollTimer.stop();
    int column = -1;
    const int row = CellAt(pos, &column);
    int command = CommandFor(row, QEvent::MouseButtonPress, e->modifiers(), 0, e->button());
    m_noSelectionOnPress = command == kNoUpdate || row < 0;
    m_state.pressRow = row;
    m_pressColumn = column;
    if (!(command & kCurrent)) {
        m_pressY = pos.y() + TopRow() * RowHeight();
        m_state.anchor = row;
    } else if (m_state.anchor < 0) {
        m_state.anchor = m_state.focus;
    }
    if (row >= 0) {
        SetFocusRow(row, column, false);
        if (command & kToggle) {
            command &= ~kToggle;
            m_controlDragCommand = IsSelected(row) ? kDeselect : kSelect;
            command |= m_controlDragCommand;
        }
        if (!(command & kCurrent))
            Select(row, row, command);
        else
            Select(m_state.anchor >= 0 ? m_state.anchor : row, row, command);
        m_pressScrollTimer.start(QApplication::doubleClickInterval() + 100);
    } else {
        m_state.selection.Finalize();
    }
}

void ListView::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    SetHot(RowAt(pos));
    if (!(e->buttons() & Qt::LeftButton))
        return;
    m_dragPos = pos;
    m_dragModifiers = e->modifiers();
    if (pos.y() < 0 || pos.y() >= viewport()->height()) {
        if (!m_dragScrollTimer.isActive())
            m_dragScrollTimer.start();
    } else {
        m_dragScrollTimer.stop();
    }
    DragSelectTo(pos, e->modifiers());
}

void ListView::DragScroll()
{
    QScrollBar* bar = verticalScrollBar();
    const bool up = m_dragPos.y() < 0;
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton) || (up ? bar->value() == bar->minimum()
                                                                  : bar->value() == bar->maximum())) {
        m_dragScrollTimer.stop();
        return;
    }
    bar->setValue(bar->value() + (up ? -1 : 1));
    // The selection follows to the row now at the edge the pointer is beyond.
    DragSelectTo(QPoint(m_dragPos.x(), up ? 0 : viewport()->height() - 1), m_dragModifiers);
}

void ListView::DragSelectTo(QPoint pos, Qt::KeyboardModifiers modifiers)
{
    int column = -1;
    const int row = CellAt(pos, &column);
    // A single-selection list selects only a row; a drag in any other selects from the press on.
    if (!Multiple() && row < 0)
        return;
    m_dragSelecting = true;
    int command = CommandFor(row, QEvent::MouseMove, modifiers);
    if (m_controlDragCommand != kNoUpdate && (command & kToggle)) {
        command &= ~kToggle;
        command |= m_controlDragCommand;
    }
    if (Multiple()) {
        const int from = RowAtY(m_pressY - TopRow() * RowHeight());
        const int to = row >= 0 ? row : RowAtY(pos.y());
        const int first = from >= 0 ? from : 0, last = to >= 0 ? to : Rows() - 1;
        if (Rows() > 0 && (from >= 0 || to >= 0))
            Select(first, last, command);
        else if (command & kClear)
            Select(-1, -1, kClear);
    } else {
        Select(row, row, command);
    }
    if (row >= 0 && (row != m_state.focus || column != m_state.focusColumn))
        SetFocusRow(row, column, false);
}

void ListView::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    const Qt::MouseButton button = e->button();
    int column = -1;
    const int row = CellAt(pos, &column);
    m_controlDragCommand = kNoUpdate;
    m_dragScrollTimer.stop();
    if (m_noSelectionOnPress) {
        m_noSelectionOnPress = false;
        const int command = CommandFor(row, QEvent::MouseButtonRelease, e->modifiers(), 0, button);
        if (row >= 0 || command == kClearAndSelect)
            Select(row, row, row >= 0 ? command : (command & kClear));
    }
    m_dragSelecting = false;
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

void ListView::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    const Qt::MouseButton button = e->button();
    int column = -1;
    const int row = CellAt(pos, &column);
    if (row >= 0 && (row != m_state.pressRow || column != m_pressColumn))
        mousePressEvent(e);  // a double click on another cell than the press is a press there
    // The second click of a double click reports as NM_DBLCLK alone.
    m_skipRelease = true;
    if (button == Qt::LeftButton)
        NotifyClick(NM_DBLCLK, pos);
}

void ListView::keyPressEvent(QKeyEvent* e)
{
    const int rows = Rows();
    const int key = e->key();
    if (e->matches(QKeySequence::SelectAll)) {
        if (Multiple() && rows > 0)
            Select(0, rows - 1, kClearAndSelect);
        return;
    }
    if (e->matches(QKeySequence::Copy)) {
        // The focused cell's text, and the key goes on to the dialog as well.
        if (m_state.focus >= 0 && !m_state.Text(m_state.focus, m_state.focusColumn).empty())
            QGuiApplication::clipboard()->setText(ToQt(m_state.Text(m_state.focus, m_state.focusColumn)));
        e->ignore();
        return;
    }
    int target = -2;  // the row a key moves the focus to; without a focus, every key goes to the first
    const int at = m_state.focus;
    switch (key) {
    case Qt::Key_Up:
        target = at < 0 ? 0 : std::max(0, at - 1);
        break;
    case Qt::Key_Down:
        target = at < 0 ? 0 : std::min(rows - 1, at + 1);
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = rows - 1;
        break;
    case Qt::Key_PageUp:
        if (at < 0) {
            target = 0;
        } else {
            target = RowAtY(RowTop(at) - viewport()->height());
            target = target < 0 ? 0 : target;
        }
        break;
    case Qt::Key_PageDown:
        if (at < 0) {
            target = 0;
        } else {
            target = RowAtY(RowTop(at) + viewport()->height());
            target = target < 0 || target >= rows ? rows - 1 : target;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Nothing to the side to move to: the columns scroll.
        QScrollBar* hbar = horizontalScrollBar();
        const int old = hbar->value();
        hbar->setValue(old + (key == Qt::Key_Left ? -hbar->singleStep() : hbar->singleStep()));
        if (hbar->value() == old)
            e->ignore();
        return;
    }
    case Qt::Key_Space:
    case Qt::Key_Select:
        if (m_state.focus >= 0)
            Select(m_state.focus, m_state.focus, CommandFor(m_state.focus, QEvent::KeyPress, e->modifiers(), Qt::Key_Space));
        // A space may begin or continue a name typed; with Control it only toggled the row.
        if (key == Qt::Key_Space && !(e->modifiers() & Qt::ControlModifier))
            Search(e->text());
        return;
    case Qt::Key_Escape:
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        e->ignore();
        return;
    default:
        if (!e->text().isEmpty() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && e->text().at(0).isPrint())
            Search(e->text());
        else
            e->ignore();
        return;
    }
    if (at < 0)
        target = 0;
    const int column = m_state.focus >= 0 ? m_state.focusColumn : FirstShownColumn();
    if (rows == 0 || target < 0 || (target == m_state.focus && column == m_state.focusColumn)) {
        e->ignore();
        return;
    }
    const int command = CommandFor(target, QEvent::KeyPress, e->modifiers(), key);
    if (command & kCurrent) {
        if (m_state.anchor < 0)
            m_state.anchor = m_state.focus >= 0 ? m_state.focus : target;
        SetFocusRow(target, column);
        Select(m_state.anchor, target, command);
    } else {
        Select(target, target, command);
        SetFocusRow(target, column);
        m_state.anchor = target;
    }
}

ListView* ListViewOf(HWND hWnd)
{
    const WindowRecord* rec = FindWindowRecord(hWnd);
    return rec && ClientOf(*rec) && ListViewClass::Of(rec) ? static_cast<ListView*>(ClientOf(*rec)) : nullptr;
}

QWidget* CreateListView(WindowRecord& rec, QWidget* parent) { return new ListView(rec, parent); }

void ShowListView(WindowRecord& rec, ControlChange what)
{
    if (ListView* list = ListViewOf(rec.hwnd))
        list->Show(what);
}

}  // namespace

void RegisterListViewWidget()
{
    RegisterControlWidget(WC_LISTVIEWA, ControlWidgetClass{&CreateListView, &ShowListView});
}

void QtHost::NotifyControlEvent(HWND control, DWORD event, LONG idChild)
{
    NotifyWinEvent(event, control, OBJID_CLIENT, idChild);
}

void QtHost::ListViewRowChanged(HWND list, int row)
{
    if (ListView* view = ListViewOf(list))
        view->RowChanged(row);
}

void QtHost::ListViewFocusMoved(HWND list, int from, bool scroll)
{
    if (ListView* view = ListViewOf(list))
        view->FocusMoved(from, scroll);
}

void QtHost::ShowListViewCell(HWND list, int row, int column)
{
    if (ListView* view = ListViewOf(list))
        view->ScrollTo(row, column);
}

void QtHost::ListViewColumnInserted(HWND list, int col)
{
    if (ListView* view = ListViewOf(list))
        view->ColumnInserted(col);
}

void QtHost::ListViewColumnRemoved(HWND list, int col)
{
    if (ListView* view = ListViewOf(list))
        view->ColumnRemoved(col);
}

void QtHost::ListViewColumnChanged(HWND list, int col)
{
    if (ListView* view = ListViewOf(list))
        view->ColumnChanged(col);
}

int QtHost::ListViewColumnWidth(HWND list, int col)
{
    const ListView* view = ListViewOf(list);
    return view ? view->ColumnWidth(col) : 0;
}

void QtHost::SizeListViewColumn(HWND list, int col, int width)
{
    if (ListView* view = ListViewOf(list))
        view->SizeColumn(col, width);
}

bool QtHost::ListViewItemRect(HWND list, int row, bool label, RECT* rect)
{
    ListView* view = ListViewOf(list);
    return view && view->ItemRect(row, label, rect);
}

int QtHost::ListViewHitTest(HWND list, POINT client, int* column)
{
    *column = -1;
    ListView* view = ListViewOf(list);
    return view ? view->HitTest(client, column) : -1;
}

}  // namespace kv::win
