// LISTBOX: a single-selection list of strings in the program's code page, kept by the control
// behind a Qt list model.
#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/user/controls/control_internal.h"

namespace kv::win {
namespace {


// The order LBS_SORT keeps: byte order with ASCII letters compared without case.
bool SortsBefore(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Going through unsigned char puts bytes from 0x80 up after ASCII even where char is
        // signed. Letters compare as lower case, so "apple" comes before "Zoo", and '_' before any
        // letter.
        const auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
        return fold((unsigned char)x) < fold((unsigned char)y);
    });
}

// Holds the strings as the program's bytes and converts one to Qt text only when the view asks for
// it. Every change is wrapped in the matching begin and end calls, which let the view and its
// selection follow the rows.
class ListBoxModel final : public QAbstractListModel {
public:
    explicit ListBoxModel(QObject* parent) : QAbstractListModel(parent) {}

    // Items have no children; a flat model must answer 0 for a valid parent.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : Count(); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= Count())
            return {};
        return ToQt(m_items[(size_t)index.row()]);
    }

    int Count() const { return (int)m_items.size(); }
    // Returns nullptr for an index out of range, negative ones included, so the message handlers
    // use it as their range check. The pointer holds only until the list next changes.
    const std::string* Item(int index) const { return index >= 0 && index < Count() ? &m_items[(size_t)index] : nullptr; }

    // The caller makes sure that 0 <= at <= Count(); the index comes back as the message's result.
    int Insert(int at, std::string text)
    {
        beginInsertRows(QModelIndex(), at, at);
        m_items.insert(m_items.begin() + at, std::move(text));
        endInsertRows();
        return at;
    }
    int SortedPosition(const std::string& text) const
    {
        // The upper bound puts an equal text after those already there: "APPLE" goes to 2 in
        // "Apple", "apple", "Bean". The items must already be in this order.
        return (int)(std::upper_bound(m_items.begin(), m_items.end(), text, SortsBefore) - m_items.begin());
    }
    void Remove(int index)
    {
        beginRemoveRows(QModelIndex(), index, index);
        m_items.erase(m_items.begin() + index);
        endRemoveRows();
    }
    void Clear()
    {
        // A reset also makes the view drop its selection and current item, which refer to rows
        // that no longer exist.
        beginResetModel();
        m_items.clear();
        endResetModel();
    }

private:
    std::vector<std::string> m_items;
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
    // The model and the delegate are children of the list, so Qt deletes them with it.
    ListBox(HWND hwnd, DWORD style, DWORD exStyle, QWidget* parent)
        : QListView(parent), m_hwnd(hwnd), m_style(style), m_model(new ListBoxModel(this))
    {
        setModel(m_model);
        setItemDelegate(new ListBoxDelegate(this));
        // Lets the view measure one item for all, which fits the delegate's single height.
        setUniformItemSizes(true);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Text too wide for the list is cut off at the edge, with no ellipsis.
        setTextElideMode(Qt::ElideNone);
        setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);

        // A list box shows its selection whether or not it has the focus.
        ApplyListControlLook(this, style, exStyle);

        // Only the user's own changes are reported, never those the program makes by message.
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
            if (!m_inMessage)
                Notify(LBN_SELCHANGE);
        });
        // No check of m_inMessage is needed: a double click comes from the mouse, not from a
        // message handled here.
        connect(this, &QAbstractItemView::doubleClicked, this, [this] { Notify(LBN_DBLCLK); });
    }

    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam, bool* handled)
    {
        // The selection signal fires while Handle is still running, so the flag has to be set
        // around the whole call. Deleting the selected row by message, for instance, sends no
        // LBN_SELCHANGE.
        m_inMessage = true;
        const LRESULT result = Handle(msg, wParam, lParam, handled);
        m_inMessage = false;
        return result;
    }

private:
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam, bool* handled)
    {
        *handled = true;
        switch (msg) {
        case LB_ADDSTRING: {
            std::string text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            // The position is found before the text is moved into the model.
            const int at = (m_style & LBS_SORT) ? m_model->SortedPosition(text) : m_model->Count();
            return m_model->Insert(at, std::move(text));
        }
        case LB_INSERTSTRING: {
            // -1 appends and the current count does the same; LBS_SORT plays no part here.
            const int at = (int)wParam;
            if (at < -1 || at > m_model->Count())
                return LB_ERR;
            return m_model->Insert(at == -1 ? m_model->Count() : at, lParam ? reinterpret_cast<const char*>(lParam) : "");
        }
        case LB_DELETESTRING:
            // Checked first because Remove erases without a check. On success the answer is the
            // number of items left.
            if (m_model->Item((int)wParam) == nullptr)
                return LB_ERR;
            m_model->Remove((int)wParam);
            return m_model->Count();
        case LB_RESETCONTENT:
            m_model->Clear();
            return 0;
        case LB_GETCOUNT:
            return m_model->Count();
        case LB_GETTEXTLEN: {
            const std::string* item = m_model->Item((int)wParam);
            return item ? (LRESULT)item->size() : LB_ERR;
        }
        case LB_GETTEXT: {
            // The caller's buffer holds the text and its terminator (LB_GETTEXTLEN + 1 bytes).
            const std::string* item = m_model->Item((int)wParam);
            if (item == nullptr || lParam == 0)
                return LB_ERR;
            // Copies the terminator too, but the length returned leaves it out: "abc" writes 4
            // bytes and returns 3.
            std::memcpy(reinterpret_cast<char*>(lParam), item->c_str(), item->size() + 1);
            return (LRESULT)item->size();
        }
        case LB_SETCURSEL: {
            const int index = (int)wParam;
            // An index with no item, such as -1, removes the selection; LB_ERR is then the normal
            // answer.
            if (m_model->Item(index) == nullptr) {
                clearSelection();
                return LB_ERR;
            }
            const QModelIndex mi = m_model->index(index);
            // The item becomes the current one as well as selected, so the arrow keys go on from
            // it.
            selectionModel()->setCurrentIndex(mi, QItemSelectionModel::ClearAndSelect);
            scrollTo(mi);
            return index;
        }
        case LB_GETCURSEL: {
            // Asks for the selection, not the current index, because clearing the selection leaves
            // the current index where it was.
            const QModelIndexList selected = selectionModel()->selectedIndexes();
            return selected.isEmpty() ? LB_ERR : selected.first().row();
        }
        case LB_GETSEL:
            if (m_model->Item((int)wParam) == nullptr)
                return LB_ERR;
            return selectionModel()->isSelected(m_model->index((int)wParam)) ? 1 : 0;
        case LB_GETTOPINDEX: {
            // A point just inside the top-left corner lies on the first item in sight; an empty
            // list has none there and answers 0.
            const QModelIndex top = indexAt(QPoint(1, 1));
            return top.isValid() ? top.row() : 0;
        }
        case WM_GETDLGCODE:
            // Asks the dialog to leave arrow keys and typed characters to the list instead of
            // using them itself.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        default:
            *handled = false;
            return 0;
        }
    }

    // Reports to the parent only with LBS_NOTIFY, and only while the window still has a record.
    void Notify(UINT code)
    {
        if (!(m_style & LBS_NOTIFY))
            return;
        if (const WindowRecord* rec = FindWindowRecord(m_hwnd))
            NotifyParentCommand(*rec, code);
    }

    HWND m_hwnd;
    // The style as it was at creation; sorting and notification go by this copy.
    DWORD m_style;
    ListBoxModel* m_model;
    bool m_inMessage = false;
};

}  // namespace

void RegisterListBoxClass() { WidgetClass<ListBox>::Register("LISTBOX"); }

}  // namespace kv::win
