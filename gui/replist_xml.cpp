// The report list's files: XML files written and read (with expat), the header-line test, and
// tab-separated text lines. The format is described in replist.h.

#include <expat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "gui/replist.h"
#include "gui/replist_internal.h"
#include "maker/streams.h"
#include "maker/stringl.h"
#include "platform/core/numbers.h"

namespace qel::Replist {

namespace {

// Upper bound on numcols.
constexpr int32_t kMaxXmlColumns = 16384;
// XML_Parse takes an int length, so input goes in pieces of at most 1 MiB; this is also the read
// buffer size.
constexpr size_t kChunk = 1 << 20;
constexpr size_t kMaxElementText = 1 << 20;
// Caps numrows and the product numcols × numrows at 16,777,216.
constexpr int64_t kMaxXmlCells = int64_t{1} << 24;
// Rows are stored as cells address them, and the storage a file may claim grows with its size,
// so a short file cannot make the list allocate millions of empty rows: a list written here costs
// well over a byte per cell even when its rows are empty.
constexpr int64_t kFreeCells = int64_t{1} << 16;
// Example: by byte 1000 a file may claim 65,536 + 64·1000 = 129,536 cells; with 10 columns that is
// 12,953 rows.
constexpr int64_t kCellsPerByte = 64;
// C0 bytes other than tab, LF and CR are written as code points from here up: byte 0x01 becomes
// U+E001. XML 1.0 allows those bytes neither literally nor as character references.
constexpr uint32_t kControlBase = 0xE000;  // private-use stand-ins of C0 control characters

// Unicode of the Windows-1252 bytes 0x80..0x9F; the five unassigned bytes keep their C1 code.
constexpr std::array<uint16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// ---- encoding: Windows-1252 bytes to escaped UTF-8 ----

struct Encoded {
    // The longest entry, "&quot;", takes 6 bytes.
    char text[8];
    uint8_t size;
};

// Encodes code points below 0x10000 in one to three bytes; e.g. 0xE9 gives C3 A9, and U+E001 gives
// EE 80 81.
void putUtf8(Encoded& e, uint32_t cp) {
    if (cp < 0x80) {
        e.text[0] = static_cast<char>(cp), e.size = 1;
    } else if (cp < 0x800) {
        e.text[0] = static_cast<char>(0xC0 | (cp >> 6));
        e.text[1] = static_cast<char>(0x80 | (cp & 0x3F));
        e.size = 2;
    } else {
        e.text[0] = static_cast<char>(0xE0 | (cp >> 12));
        e.text[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        e.text[2] = static_cast<char>(0x80 | (cp & 0x3F));
        e.size = 3;
    }
}

void putText(Encoded& e, const char* text) {
    e.size = static_cast<uint8_t>(std::strlen(text));
    std::memcpy(e.text, text, e.size);
}

std::array<Encoded, 256> makeEncodeTable() {
    std::array<Encoded, 256> t{};
    for (uint32_t b = 0; b < 256; ++b) {
        Encoded& e = t[b];
        // Tab, LF and CR become character references, so the parser's line-end and
        // attribute-whitespace normalisation leaves them as they were.
        if (b == '&')
            putText(e, "&amp;");
        else if (b == '<')
            putText(e, "&lt;");
        else if (b == '>')
            putText(e, "&gt;");
        else if (b == '"')
            putText(e, "&quot;");
        else if (b == '\t')
            putText(e, "&#9;");
        else if (b == '\n')
            putText(e, "&#10;");
        else if (b == '\r')
            putText(e, "&#13;");
        else if (b < 0x20)
            putUtf8(e, kControlBase + b);
        else if (b >= 0x80 && b < 0xA0)
            putUtf8(e, kHighTable[b - 0x80]);
        else
            putUtf8(e, b);
    }
    return t;
}

void appendEscaped(std::string& out, const std::string& text) {
    // The table is built once, on first use.
    static const std::array<Encoded, 256> table = makeEncodeTable();
    for (const char ch : text) {
        const Encoded& e = table[static_cast<unsigned char>(ch)];
        if (e.size == 1)
            out.push_back(e.text[0]);
        else
            out.append(e.text, e.size);
    }
}

// ---- decoding: UTF-8 from expat to Windows-1252 bytes ----

char toByte(uint32_t cp) {
    // Latin-1 code points map to themselves, the 0xE000 block maps back to C0 bytes, and table
    // entries map back to 0x80..0x9F. Any other code point becomes '?'.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    if (cp >= kControlBase && cp < kControlBase + 0x20) return static_cast<char>(cp - kControlBase);
    for (size_t i = 0; i < kHighTable.size(); ++i)
        if (kHighTable[i] == cp) return static_cast<char>(0x80 + i);
    return '?';
}

// expat hands out well-formed UTF-8 only.
std::string decode(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        // The lead byte gives the sequence length, and the mask keeps its payload bits. Example:
        // C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. Four-byte sequences exceed 0xFFFF and so become
        // '?'.
        const size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        uint32_t cp = b & (0x7F >> n);
        for (size_t k = 1; k < n && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(toByte(cp));
        i += n;
    }
    return out;
}

// Ids are compared with outer blanks removed and in lower case.
std::string trimLower(const std::string& s) { return LowerCase(Stringl::StripLTBlanks(s)); }

// A whole decimal number of at most 12 digits (blanks around it allowed); -1 when it is none.
int64_t parseCount(const std::string& text) {
    const std::string_view t = TrimBlanks(text);
    uint64_t v = 0;
    // Twelve digits stay far inside int64, and the digits must span the whole trimmed text: " 42 "
    // gives 42, while "4x" or "" give -1.
    if (t.empty() || t.size() > 12 || ScanDigits(t, 0, UINT64_MAX, v) != t.size()) return -1;
    return static_cast<int64_t>(v);
}

const char* alignmentName(TAlignment a) {
    return a == taRightJustify ? "right" : a == taCenter ? "center" : "left";
}

}  // namespace

// What a file gives a list; taken over by the list only when all of it was read.
struct ListContent {
    std::unique_ptr<Dstruct::TStringArray> data;
    std::vector<TReportListView::Column> columns;
    // -1 means the count has not been read; setCount rejects a second one.
    int64_t cols = -1, rows = -1;
    std::string comment;

    // Replaces the list's storage, columns, counts and comment in one step, so a failed read
    // leaves the list as it was. The grid gets a header row plus at least one data row: zero rows
    // still give 2 grid rows. A selection below the last row moves onto it, and sorting is reset.
    void InstallIn(TReportListView& list) {
        list.FData = std::move(data);
        list.HookStorage(*list.FData);
        list.FColumns = std::move(columns);
        list.FNrCols = static_cast<int32_t>(cols);
        list.FNrRows = static_cast<int32_t>(rows);
        list.FComment = comment;
        list.FSortedCol = -1;
        list.Locked([&] {
            list.SetColCount(list.FNrCols);
            list.SetRowCount(std::max(list.FNrRows, 1) + 1);
            const int32_t b = std::max(list.FNrRows, 1);
            if (list.GetSelection().Top > b) list.SetSelection({0, b, list.FNrCols - 1, b});
        });
        list.ChangedSetup();
        list.Changed();
    }

    static std::string Write(const TReportListView& list, bool standalone, const std::string& id);
    static TReportListView::Column NewColumn(int32_t col) {
        return TReportListView::NewColumn(col);
    }
};

namespace {

// One pass of expat over a document, collecting the list whose id fits.
class XmlReader {
  public:
    // No encoding is forced, so the document's declaration decides; names expat does not know go
    // to onEncoding.
    explicit XmlReader(const std::string& dataId, int64_t lineOffset)
        : wanted_(LowerCase(dataId)), lineOffset_(lineOffset), parser_(XML_ParserCreate(nullptr)) {
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, &XmlReader::onStart, &XmlReader::onEnd);
        XML_SetCharacterDataHandler(parser_, &XmlReader::onText);
        XML_SetStartDoctypeDeclHandler(parser_, &XmlReader::onDoctype);
        XML_SetUnknownEncodingHandler(parser_, &XmlReader::onEncoding, nullptr);
    }
    ~XmlReader() { XML_ParserFree(parser_); }
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    // Feeds the next piece; raises EQELRepListError at the first fault.
    void Feed(const char* data, size_t size, bool last) {
        // Splits the input into kChunk pieces and marks only the last piece of a last call as
        // final. A last call with no bytes still runs once, which ends the parse.
        while (size > 0 || last) {
            const int piece = static_cast<int>(std::min(size, kChunk));
            const bool final = last && static_cast<size_t>(piece) == size;
            if (XML_Parse(parser_, data, piece, final) != XML_STATUS_OK) fail();
            data += piece;
            size -= static_cast<size_t>(piece);
            if (final) break;
        }
    }

    // Fails unless a matching list was closed; the content is moved out, so this is called once.
    ListContent Take() {
        if (!done_) {
            error_ = wanted_.empty() ? "no report list found"
                                     : "no report list with the id \"" + wanted_ + "\" found";
            fail();
        }
        return std::move(content_);
    }

  private:
    // Outside before the wanted list, InList inside it, After once it is taken.
    enum class Where : uint8_t { Outside, InList, After };

    static void onStart(void* self, const XML_Char* name, const XML_Char** attrs) {
        static_cast<XmlReader*>(self)->start(name, attrs);
    }
    static void onEnd(void* self, const XML_Char*) { static_cast<XmlReader*>(self)->end(); }
    static void onText(void* self, const XML_Char* s, int len) {
        auto* r = static_cast<XmlReader*>(self);
        // Text is collected only inside a recognised child element, outside skipped subtrees and
        // before any error.
        if (r->element_ == xmlInvalid || r->skip_ > 0 || !r->error_.empty()) return;
        if (r->text_.size() + static_cast<size_t>(len) > kMaxElementText)
            return r->stop("an element's text is too long");
        r->text_.append(s, static_cast<size_t>(len));
    }
    // Any DOCTYPE stops the parse before an internal subset could declare entities.
    static void onDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        static_cast<XmlReader*>(self)->stop("document type declarations are not accepted");
    }

    // Files written by hand in the list's own code page declare it by name.
    static int onEncoding(void*, const XML_Char* name, XML_Encoding* info) {
        const std::string n = LowerCase(name);
        if (n != "windows-1252" && n != "cp1252") return XML_STATUS_ERROR;
        // Every byte is one character, so the map alone suffices and no convert function is
        // needed.
        for (int b = 0; b < 256; ++b)
            info->map[b] = b >= 0x80 && b < 0xA0 ? kHighTable[b - 0x80] : b;
        info->data = nullptr;
        info->convert = nullptr;
        info->release = nullptr;
        return XML_STATUS_OK;
    }

    // The stored message wins, since a stopped parser reports only an abort. The line adds the
    // text reader's offset, and the column is made 1-based.
    [[noreturn]] void fail() {
        const XML_Error code = XML_GetErrorCode(parser_);
        const std::string what = !error_.empty() ? error_ : std::string(XML_ErrorString(code));
        const int64_t line = static_cast<int64_t>(XML_GetCurrentLineNumber(parser_)) + lineOffset_;
        const int64_t column = static_cast<int64_t>(XML_GetCurrentColumnNumber(parser_)) + 1;
        throw EQELRepListError("Report list XML, line " + std::to_string(line) + ", column " +
                               std::to_string(column) + ": " + what);
    }

    void stop(const std::string& message) {
        // The first message is kept; later faults in the same parse do not overwrite it.
        if (error_.empty()) error_ = message;
        XML_StopParser(parser_, XML_FALSE);
    }

    static const char* attr(const XML_Char** attrs, const char* name) {
        for (; *attrs; attrs += 2)
            if (std::strcmp(attrs[0], name) == 0) return attrs[1];
        return nullptr;
    }

    // depth_ counts every element, and skip_ counts the depth inside a skipped subtree. Other
    // elements outside the list are entered, so a list may sit anywhere in a larger document. A
    // replist with another id, or any replist after the first one taken, is skipped whole.
    void start(const char* name, const XML_Char** attrs) {
        ++depth_;
        if (skip_ > 0 || !error_.empty()) return void(++skip_);
        if (where_ != Where::InList) {
            if (std::strcmp(name, "replist") != 0) return;
            const char* id = attr(attrs, "id");
            if (where_ == Where::After ||
                (!wanted_.empty() && trimLower(decode(id ? id : "")) != wanted_))
                return void(skip_ = 1);
            where_ = Where::InList;
            listDepth_ = depth_;
            return;
        }
        // Only direct children of the list are accepted.
        if (depth_ > listDepth_ + 1) return stop("unexpected element <" + std::string(name) + ">");
        element_ = tagOf(name);
        // Children with unknown names are skipped together with their contents.
        if (element_ == xmlInvalid) return void(skip_ = 1);
        text_.clear();
        readAddress(attrs);
    }

    void end() {
        if (!error_.empty()) {
            // expat may report a few more events after being stopped.
        } else if (skip_ > 0) {
            --skip_;
        } else if (where_ == Where::InList && depth_ == listDepth_) {
            finishList();
        } else if (where_ == Where::InList && element_ != xmlInvalid) {
            finishElement();
            element_ = xmlInvalid;
        }
        --depth_;
    }

    // numrows is cut back to the last row a cell addressed: numrows 100 with the last cell in row
    // 40 gives 40 rows.
    void finishList() {
        if (content_.cols < 0 || content_.rows < 0)
            return stop("the list lacks numcols or numrows");
        content_.rows = rowsHeld_;
        resizeRows(std::max<int64_t>(rowsHeld_, 1));
        where_ = Where::After;
        done_ = true;
    }

    static TRepListXmlTag tagOf(const char* name) {
        for (int t = xmlNumCols; t < xmlEndReplist; ++t)
            if (std::strcmp(name, RepListXmlTagText(static_cast<TRepListXmlTag>(t))) == 0)
                return static_cast<TRepListXmlTag>(t);
        return xmlInvalid;
    }

    // The column (and row) an element addresses, checked against the counts.
    void readAddress(const XML_Char** attrs) {
        if (element_ == xmlNumCols || element_ == xmlNumRows || element_ == xmlComment) return;
        if (!content_.data) return stop("an element comes before numcols and numrows");
        col_ = parseCount(attr(attrs, "col") ? attr(attrs, "col") : "");
        if (col_ < 1 || col_ > content_.cols) return stop("col outside 1..numcols");
        if (element_ == xmlCell) {
            row_ = parseCount(attr(attrs, "row") ? attr(attrs, "row") : "");
            if (row_ < 1 || row_ > content_.rows) return stop("row outside 1..numrows");
            holdRow();
        }
        if (element_ == xmlColName) readFlags(attrs);
    }

    void readFlags(const XML_Char** attrs) {
        // Indexing is in range because col_ was checked against cols and setCount made one column
        // per col.
        auto& c = content_.columns[static_cast<size_t>(col_ - 1)];
        const char* align = attr(attrs, "align");
        const std::string a = align ? align : "left";
        if (a != "left" && a != "right" && a != "center")
            return stop("align is left, right or center");
        c.alignment = a == "right" ? taRightJustify : a == "center" ? taCenter : taLeftJustify;
        // An absent attribute means false.
        c.editable = flag(attr(attrs, "editable"));
        c.password = flag(attr(attrs, "password"));
    }

    bool flag(const char* value) {
        if (!value || std::strcmp(value, "0") == 0) return false;
        if (std::strcmp(value, "1") != 0) stop("a flag is 0 or 1");
        return true;
    }

    void finishElement() {
        switch (element_) {
            case xmlNumCols:
            case xmlNumRows:
                return setCount();
            case xmlColName:
                return putText(content_.columns[col_ - 1].name, kMaxColNameLength, "a column name");
            case xmlColumnFormat:
                return putText(content_.columns[col_ - 1].format, kMaxColFormatLength,
                               "a column format");
            case xmlCheckedColumn:
                content_.columns[col_ - 1].checked = true;
                return;
            case xmlCell: {
                std::string cell;
                // The longer limit applies only if the column's checkedcolumn came before this
                // cell; Write puts it first.
                const bool marked = content_.columns[col_ - 1].checked;
                putText(cell, marked ? detail::kMaxStoredLength : kMaxCellLength, "a cell");
                content_.data->SetString(static_cast<int32_t>(col_), static_cast<int32_t>(row_),
                                         cell);
                return;
            }
            case xmlComment:
                content_.comment = decode(text_);
                return;
            default:
                return;
        }
    }

    // Length is counted after decoding, one byte per Windows-1252 character.
    void putText(std::string& target, int32_t max, const char* what) {
        target = decode(text_);
        if (target.size() > static_cast<size_t>(max))
            stop(std::string(what) + " is longer than " + std::to_string(max) + " characters");
    }

    // Reads numcols or numrows once each. After both are read it checks their product and creates
    // the storage and the default columns.
    void setCount() {
        const bool cols = element_ == xmlNumCols;
        int64_t& count = cols ? content_.cols : content_.rows;
        if (count >= 0) return stop(std::string("a second ") + (cols ? "numcols" : "numrows"));
        count = parseCount(text_);
        const int64_t low = cols ? 1 : 0;
        const int64_t high = cols ? kMaxXmlColumns : kMaxXmlCells;
        if (count < low || count > high) return stop("a count out of range");
        if (content_.cols < 0 || content_.rows < 0) return;
        // Example: 16,384 columns allow at most 1,024 rows; zero rows count as one.
        if (content_.cols * std::max<int64_t>(content_.rows, 1) > kMaxXmlCells)
            return stop("too many cells");
        content_.data = std::make_unique<Dstruct::TStringArray>();
        content_.data->SetAllocRowsBy(10);
        content_.data->SetMaxLength(detail::kMaxStoredLength);
        // Storage starts at one row and grows only as cells address later rows.
        resizeRows(1);
        for (int32_t c = 1; c <= content_.cols; ++c)
            content_.columns.push_back(ListContent::NewColumn(c));
    }

    // The list has the rows up to the last one a cell addresses, as far as the bytes read so far
    // pay for their cells; storage grows by doubling so that rows given one by one cost no more.
    void holdRow() {
        if (row_ <= rowsHeld_) return;
        // The byte index of the current event measures how much of the file has been read.
        const int64_t paid = kFreeCells + kCellsPerByte * XML_GetCurrentByteIndex(parser_);
        const int64_t affordable = paid / content_.cols;
        if (row_ > affordable)
            return stop("row " + std::to_string(row_) + " needs more cells than the file holds");
        rowsHeld_ = row_;
        if (rowsHeld_ > rowsStored_)
            resizeRows(std::min({std::max(rowsHeld_, 2 * rowsStored_), affordable, content_.rows}));
    }

    void resizeRows(int64_t rows) {
        content_.data->Resize(static_cast<int32_t>(content_.cols), static_cast<int32_t>(rows));
        rowsStored_ = rows;
    }

    std::string wanted_;
    int64_t lineOffset_;
    XML_Parser parser_;
    std::string error_;
    Where where_ = Where::Outside;
    bool done_ = false;
    // listDepth_ is the depth of the taken replist element; skip_ is 0 outside skipped subtrees.
    int depth_ = 0, listDepth_ = 0, skip_ = 0;
    TRepListXmlTag element_ = xmlInvalid;
    int64_t col_ = 0, row_ = 0;
    // rowsHeld_ is the last row any cell addressed; rowsStored_ is the row count the storage was
    // last resized to.
    int64_t rowsHeld_ = 0, rowsStored_ = 0;
    std::string text_;
    ListContent content_;
};

}  // namespace

// ---- writing ----

std::string ListContent::Write(const TReportListView& list, bool standalone,
                               const std::string& id) {
    std::string out;
    // Reserves a rough 32 bytes per cell plus room for the header.
    out.reserve(static_cast<size_t>(list.FNrCols) * std::max(list.FNrRows, 1) * 32 + 256);
    // Without the declaration the text can be placed inside a larger document.
    if (standalone) out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // qelmarker is what the header-line test looks for.
    out += "<replist qelmarker=\"1\" id=\"";
    appendEscaped(out, id);
    out += "\">\n <numcols>" + IntToStr(list.FNrCols) + "</numcols>\n <numrows>" +
           IntToStr(list.FNrRows) + "</numrows>\n";
    for (int32_t c = 1; c <= list.FNrCols; ++c) {
        const TReportListView::Column& col = list.FColumns[static_cast<size_t>(c - 1)];
        const std::string n = IntToStr(c);
        out += " <colname col=\"" + n + "\" align=\"" + alignmentName(col.alignment) +
               "\" editable=\"" + (col.editable ? "1" : "0") + "\" password=\"" +
               (col.password ? "1" : "0") + "\">";
        appendEscaped(out, col.name);
        out += "</colname>\n";
        // The checkedcolumn element comes before any cell, as the reader's length rule needs.
        if (col.checked) out += " <checkedcolumn col=\"" + n + "\"/>\n";
        // An empty format is not written; the reader then keeps the new column's default.
        if (col.format.empty()) continue;
        out += " <columnformat col=\"" + n + "\">";
        appendEscaped(out, col.format);
        out += "</columnformat>\n";
    }
    for (int32_t r = 1; r <= list.FNrRows; ++r) {
        const std::string row = IntToStr(r);
        bool written = false;
        for (int32_t c = 1; c <= list.FNrCols; ++c) {
            const std::string cell = list.FData->GetString(c, r);
            if (cell.empty()) continue;
            out += " <cell col=\"" + IntToStr(c) + "\" row=\"" + row + "\">";
            appendEscaped(out, cell);
            out += "</cell>\n";
            written = true;
        }
        // A reader keeps only the rows the file holds.
        if (!written) out += " <cell col=\"1\" row=\"" + row + "\"/>\n";
    }
    if (!list.FComment.empty()) {
        out += " <comment>";
        appendEscaped(out, list.FComment);
        out += "</comment>\n";
    }
    out += "</replist>\n";
    return out;
}

void TReportListView::WriteToOpenXMLFile(TTextWriter& File, bool Standalone,
                                         const std::string& DataID) {
    File.Write(ListContent::Write(*this, Standalone, DataID));
}

void TReportListView::WriteToXMLStream(TStream& Stream, bool Standalone,
                                       const std::string& DataID) {
    const std::string text = ListContent::Write(*this, Standalone, DataID);
    Stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

void TReportListView::SaveAsXMLFile(const std::string& FileName, const std::string& DataID) {
    const std::string text = ListContent::Write(*this, true, DataID);
    // Always written with the declaration, and the whole text replaces the file in one step.
    WriteFileAtomically(FileName, text.data(), text.size());
}

// ---- reading ----

void TReportListView::ReadFromXMLString(const std::string& XMLText, const std::string& DataID) {
    XmlReader reader(DataID, 0);
    // The whole text goes in as one final input.
    reader.Feed(XMLText.data(), XMLText.size(), true);
    reader.Take().InstallIn(*this);
}

void TReportListView::ReadFromXMLStream(TStream& Stream, const std::string& DataID) {
    XmlReader reader(DataID, 0);
    std::vector<char> buffer(kChunk);
    for (;;) {
        const int64_t n = Stream.Read(buffer.data(), static_cast<int64_t>(buffer.size()));
        // A read result of zero or less ends the input; that final feed carries no bytes.
        reader.Feed(buffer.data(), static_cast<size_t>(std::max<int64_t>(n, 0)), n <= 0);
        if (n <= 0) break;
    }
    reader.Take().InstallIn(*this);
}

void TReportListView::ReadFromOpenXMLFile(TTextReader& File, const std::string& DataID) {
    // The offset makes error lines match File's own line numbers. Every remaining line of File is
    // parsed, with its line end restored as '\n', in pieces of about kChunk.
    XmlReader reader(DataID, File.LineNumber() - 1);
    std::string line, piece;
    while (File.ReadLn(line)) {
        piece += line;
        piece += '\n';
        if (piece.size() < kChunk) continue;
        reader.Feed(piece.data(), piece.size(), false);
        piece.clear();
    }
    reader.Feed(piece.data(), piece.size(), true);
    reader.Take().InstallIn(*this);
}

void TReportListView::LoadFromXMLFile(const std::string& FileName, const std::string& DataID) {
    std::unique_ptr<TFileStream> stream;
    try {
        stream = std::make_unique<TFileStream>(FileName, fmOpenRead);
    } catch (const EStreamError& e) {
        // An open failure is reported with the component's name.
        throw EQELRepListError("Component \"" + GetName() + "\": " + e.Message);
    }
    ReadFromXMLStream(*stream, DataID);
}

// Writes each line of the file into consecutive rows from Row, tab-separated fields going to
// consecutive columns from Col. Example: "a\tb\tc" with Col 2 and FNrCols 3 sets column 2 to "a"
// and column 3 to "b", and "c" is dropped. Returns the number of lines, or 0 for Col or Row below
// 1 or an empty file.
int32_t TReportListView::LoadLinesFromFile(int32_t Col, int32_t Row, const std::string& FileName) {
    TTextReader reader;
    if (!reader.Open(FileName))
        throw EQELRepListError("Component \"" + GetName() + "\": cannot open " + FileName);
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLn(line)) lines.push_back(line);
    if (Col < 1 || Row < 1 || lines.empty()) return 0;
    const int64_t last = int64_t{Row} + static_cast<int64_t>(lines.size()) - 1;
    if (last > Dstruct::TStringArray::MaxCells)
        throw EQELRepListError("Component \"" + GetName() + "\": too many lines in " + FileName);
    Locked([&] {
        // Rows are added when needed, never removed.
        if (last > FNrRows) SetNrRows(static_cast<int32_t>(last));
        for (size_t i = 0; i < lines.size(); ++i) {
            const int32_t r = Row + static_cast<int32_t>(i);
            int32_t c = Col;
            size_t start = 0;
            for (; c <= FNrCols; ++c) {
                const size_t tab = lines[i].find('\t', start);
                // When no tab follows, the field runs to the end of the line.
                SetElem(c, r, lines[i].substr(start, tab - start).substr(0, kMaxCellLength));
                if (tab == std::string::npos) break;
                start = tab + 1;
            }
        }
    });
    return static_cast<int32_t>(lines.size());
}

// ---- the header line ----

namespace {

// Whether line starts a report list whose identifier fits wanted (lower case; empty: any).
bool isHeaderLine(const std::string& rawLine, const std::string& wanted) {
    // Both words must be on the same line, in any case. The id is the raw text between the quotes
    // after id=, with no unescaping: `<replist qelmarker="1" id="Data1">` gives "data1". A line
    // without an id fits only when wanted is empty.
    const std::string line = LowerCase(rawLine);
    if (line.find("<replist") == std::string::npos || line.find("qelmarker") == std::string::npos)
        return false;
    std::string id;
    const size_t at = line.find("id=\"");
    if (at != std::string::npos) {
        // at + 3 is the position of the opening quote.
        const size_t open = at + 3;
        const size_t close = line.find('"', open + 1);
        if (close != std::string::npos) id = line.substr(open + 1, close - open - 1);
    }
    return wanted.empty() || Stringl::StripLTBlanks(id) == wanted;
}

}  // namespace

// True at the first fitting line; a file that cannot be opened raises EInOutError.
bool CheckIfValidReplist(const std::string& FileName, const std::string& DataID) {
    TTextReader reader;
    if (!reader.Open(FileName)) throw EInOutError("Cannot open file " + FileName);
    const std::string wanted = LowerCase(DataID);
    std::string line;
    while (reader.ReadLn(line))
        if (isHeaderLine(line, wanted)) return true;
    return false;
}

bool CheckIfValidReplist(TStream& Stream, const std::string& DataID) {
    const std::string wanted = LowerCase(DataID);
    bool eos = false;
    while (!eos) {
        // The line read when eos is set is still tested.
        const std::string line = Streams::ReadLnStream(Stream, eos);
        if (isHeaderLine(line, wanted)) return true;
    }
    return false;
}

}  // namespace qel::Replist
