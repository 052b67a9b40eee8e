/*
 * Splits form description text into tokens and builds the Object tree that the reader consumes.
 * Lexer scans on demand and tracks line numbers; it turns identifiers, numbers, symbols and runs
 * of quoted and #nn string parts into tokens. Parser keeps one token of lookahead in tok_ and
 * descends recursively through objects, properties and values. Syntax errors become EFormFileError
 * with the current line, and object nesting is capped at kMaxDepth.
 */
#include <cctype>

#include "platform/core/formfile.h"
#include "platform/core/formfile_tree.h"

namespace qel::formfile {

namespace {

// Deep enough for any form, shallow enough that hostile input cannot exhaust the stack.
constexpr int kMaxDepth = 200;

// End marks the end of input; line is the line on which the token starts.
struct Token {
    enum Type { Ident, Integer, Float, String, Symbol, End };
    Type type = End;
    std::string text;
    int line = 1;
};

bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

class Lexer {
  public:
    explicit Lexer(const std::string& text) : s_(text) {}

    // A leading '-' or '+' comes back as a Symbol, and parseValue joins it to the number that
    // follows.
    Token next() {
        skipBlanks();
        Token t;
        t.line = line_;
        if (pos_ >= s_.size()) return t;
        const char c = s_[pos_];
        if (isIdentStart(c)) {
            t.type = Token::Ident;
            while (pos_ < s_.size() && isIdentChar(s_[pos_])) t.text += s_[pos_++];
        } else if (isDigit(c) || c == '$') {
            readNumber(t);
        } else if (c == '\'' || c == '#') {
            t.type = Token::String;
            readString(t.text);
        } else {
            t.type = Token::Symbol;
            t.text = std::string(1, c);
            ++pos_;
        }
        return t;
    }

  private:
    void skipBlanks() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) {
            if (s_[pos_] == '\n') ++line_;
            ++pos_;
        }
    }

    std::string digits(bool hex) {
        std::string d;
        while (pos_ < s_.size() &&
               (hex ? std::isxdigit(static_cast<unsigned char>(s_[pos_])) : isDigit(s_[pos_])))
            d += s_[pos_++];
        return d;
    }

    // A '.' counts as a decimal point only when a digit follows it, so "1." stays the Integer 1
    // followed by a '.' symbol. An exponent makes even 1e5 a Float and requires at least one
    // digit.
    void readNumber(Token& t) {
        t.type = Token::Integer;
        if (s_[pos_] == '$') {
            ++pos_;
            t.text = "$" + digits(true);
            if (t.text.size() == 1) throw EFormFileError(line_, "hexadecimal digits expected");
            return;
        }
        t.text = digits(false);
        if (pos_ + 1 < s_.size() && s_[pos_] == '.' && isDigit(s_[pos_ + 1])) {
            t.type = Token::Float;
            t.text += s_[pos_++];
            t.text += digits(false);
        }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            t.type = Token::Float;
            t.text += s_[pos_++];
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) t.text += s_[pos_++];
            const std::string exponent = digits(false);
            if (exponent.empty()) throw EFormFileError(line_, "exponent digits expected");
            t.text += exponent;
        }
    }

    // Quoted parts and #nn codes that follow each other form one string.
    void readString(std::string& out) {
        // Scanning stops at the first character that is neither a quote nor '#'. So 'a'#10 is one
        // token, but with a blank between the two parts it is two tokens.
        while (pos_ < s_.size() && (s_[pos_] == '\'' || s_[pos_] == '#')) {
            if (s_[pos_] == '#') {
                ++pos_;
                const bool hex = pos_ < s_.size() && s_[pos_] == '$';
                if (hex) ++pos_;
                const std::string d = digits(hex);
                const unsigned long code =
                    d.empty() || d.size() > 4 ? 256 : std::stoul(d, nullptr, hex ? 16 : 10);
                if (code > 255) throw EFormFileError(line_, "character code 0..255 expected");
                out += static_cast<char>(code);
                continue;
            }
            ++pos_;
            for (;;) {
                // A quoted part may not span lines; joining across lines uses '+' in the parser.
                if (pos_ >= s_.size() || s_[pos_] == '\n' || s_[pos_] == '\r')
                    throw EFormFileError(line_, "unterminated string");
                if (s_[pos_] == '\'') {
                    // Two quotes in a row stand for one quote in the text, so 'it''s' reads as
                    // it's.
                    if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'') {
                        out += '\'';
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                out += s_[pos_++];
            }
        }
    }

    const std::string& s_;
    size_t pos_ = 0;
    int line_ = 1;
};

class Parser {
  public:
    // Primes the one-token lookahead that every parse method inspects through tok_.
    explicit Parser(const std::string& text) : lexer_(text) { tok_ = lexer_.next(); }

    Object parseRoot() {
        Object root = parseObject(0);
        if (tok_.type != Token::End) fail("text after the final 'end'");
        return root;
    }

  private:
    [[noreturn]] void fail(const std::string& message) const {
        throw EFormFileError(tok_.line, message);
    }
    Token take() {
        Token t = tok_;
        tok_ = lexer_.next();
        return t;
    }
    bool isKeyword(const char* word) const {
        return tok_.type == Token::Ident && SameText(tok_.text, word);
    }
    bool isSymbol(char c) const {
        return tok_.type == Token::Symbol && tok_.text.size() == 1 && tok_.text[0] == c;
    }
    void expectSymbol(char c) {
        if (!isSymbol(c)) fail(std::string("'") + c + "' expected");
        take();
    }
    std::string expectIdent() {
        if (tok_.type != Token::Ident) fail("identifier expected");
        return take().text;
    }
    std::string dottedIdent() {
        std::string name = expectIdent();
        while (isSymbol('.')) {
            take();
            name += "." + expectIdent();
        }
        return name;
    }

    Object parseObject(int depth) {
        if (depth > kMaxDepth) fail("objects nested too deeply");
        if (!isKeyword("object")) fail("'object' expected");
        Object obj;
        // Accepts three headers: "object Name: Class", "object Class" without a name, and "object
        // : Class".
        obj.line = take().line;
        if (isSymbol(':')) {  // an unnamed object
            take();
            obj.className = expectIdent();
            return parseBody(std::move(obj), depth);
        }
        std::string first = expectIdent();
        if (isSymbol(':')) {
            take();
            obj.name = std::move(first);
            obj.className = expectIdent();
        } else {
            obj.className = std::move(first);
        }
        return parseBody(std::move(obj), depth);
    }

    Object parseBody(Object obj, int depth) {
        for (;;) {
            // Keywords are compared case-insensitively through SameText.
            if (isKeyword("end")) {
                take();
                return obj;
            }
            if (isKeyword("object")) {
                obj.children.push_back(parseObject(depth + 1));
            } else if (tok_.type == Token::Ident) {
                obj.properties.push_back(parseProperty());
            } else if (tok_.type == Token::End) {
                fail("'end' expected");
            } else {
                fail("property, object or 'end' expected");
            }
        }
    }

    Property parseProperty() {
        Property p;
        p.line = tok_.line;
        p.path = dottedIdent();
        expectSymbol('=');
        p.value = parseValue();
        return p;
    }

    std::string stringExpr() {
        std::string s = take().text;
        // Joins 'abc' + 'def' into one value. Each '+' must be followed by a string token.
        while (isSymbol('+')) {
            take();
            if (tok_.type != Token::String) fail("string expected after '+'");
            s += take().text;
        }
        return s;
    }

    Value parseValue() {
        Value v;
        v.line = tok_.line;
        // A sign may only prefix a number. A '-' is kept in the value text and a '+' is dropped.
        if (isSymbol('-') || isSymbol('+')) {
            const std::string sign = take().text;
            if (tok_.type != Token::Integer && tok_.type != Token::Float) fail("number expected");
            v.kind = tok_.type == Token::Integer ? Value::Integer : Value::Float;
            v.text = (sign == "-" ? "-" : "") + take().text;
        } else if (tok_.type == Token::Integer || tok_.type == Token::Float) {
            v.kind = tok_.type == Token::Integer ? Value::Integer : Value::Float;
            v.text = take().text;
        } else if (tok_.type == Token::String) {
            v.kind = Value::String;
            v.text = stringExpr();
        } else if (tok_.type == Token::Ident) {
            v.kind = Value::Ident;
            v.text = dottedIdent();
        } else if (isSymbol('[')) {
            v.kind = Value::Set;
            parseSet(v);
        } else if (isSymbol('(')) {
            v.kind = Value::List;
            take();
            while (tok_.type == Token::String) v.items.push_back(stringExpr());
            expectSymbol(')');
        } else {
            fail("value expected");
        }
        return v;
    }

    // Accepts [] or identifiers separated by commas. A comma just before ']' fails, because
    // expectIdent needs a name.
    void parseSet(Value& v) {
        take();
        if (isSymbol(']')) {
            take();
            return;
        }
        for (;;) {
            v.items.push_back(expectIdent());
            if (isSymbol(']')) {
                take();
                return;
            }
            expectSymbol(',');
        }
    }

    Lexer lexer_;
    Token tok_;
};

}  // namespace

Object parse(const std::string& text) { return Parser(text).parseRoot(); }

}  // namespace qel::formfile
