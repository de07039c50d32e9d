/*
 * Checks how form bodies are encoded and how a base address and a path are joined. Encoded text is
 * compared with literal strings and also undone by decodeForm, which does not call form_request,
 * to show that a text comes back unchanged as a single field. Address cases state either the exact
 * result or a refusal.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/form_request.h"

namespace {

// Decodes application/x-www-form-urlencoded the way a server does: fields split at "&", name and
// value at the first "=", "+" is a space, "%XX" a byte.
std::vector<std::pair<std::string, std::string>> decodeForm(const std::string& body) {
    auto decode = [](std::string_view s) {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            // A percent sign counts as an escape only with two characters after it; a cut-off one
            // at the end is kept as it is.
            if (s[i] == '+')
                out += ' ';
            else if (s[i] == '%' && i + 2 < s.size()) {
                out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
                i += 2;
            } else
                out += s[i];
        }
        return out;
    };
    std::vector<std::pair<std::string, std::string>> fields;
    size_t start = 0;
    // The comparison is <= so that an empty field after a last "&" is still read, and an empty
    // body gives one empty field. For "a=1&b=", of size 6, start goes 0, 4, 7 and the loop ends.
    while (start <= body.size()) {
        const size_t end = std::min(body.find('&', start), body.size());
        const std::string_view field(body.data() + start, end - start);
        const size_t eq = field.find('=');
        // Without "=" the whole field is the name. The npos check is needed because npos + 1 wraps
        // to 0, which would make the whole field the value as well.
        fields.emplace_back(decode(field.substr(0, eq)),
                            eq == std::string_view::npos ? "" : decode(field.substr(eq + 1)));
        start = end + 1;
    }
    return fields;
}

} // namespace

TEST(FormRequest, ValuesAreFormEncodedOverTheirUtf8Bytes) {
    struct Case {
        std::string in, out;
    };
    // A space becomes "+", so a real "+" has to be escaped as %2B to stay distinguishable. The
    // last case gives its length, since a string built from the literal alone would end at the
    // zero byte.
    const Case cases[] = {
        {"abc", "abc"},
        {"", ""},
        {"AZaz09*-._", "AZaz09*-._"},
        {"a b", "a+b"},
        {"a&b=c", "a%26b%3Dc"},
        {"1+1%", "1%2B1%25"},
        {"line\nnext\r\n", "line%0Anext%0D%0A"},
        {"成语", "%E6%88%90%E8%AF%AD"},
        {"~!'()/?#", "%7E%21%27%28%29%2F%3F%23"},
        {std::string("\0x", 2), "%00x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(form_request::formEncode(c.in), c.out) << c.in;
}

TEST(FormRequest, BodiesKeepTheirFieldsWhateverTheTextHolds) {
    EXPECT_EQ(form_request::commentBody("com.brenmoor.fablewick", "abc", "u1"),
              "packge=com.brenmoor.fablewick&comment=abc&userid=u1");
    EXPECT_EQ(form_request::accountBody("com.brenmoor.fablewick", "u1"), "packge=com.brenmoor.fablewick&userid=u1");
    EXPECT_EQ(form_request::commentBody("p", "", ""), "packge=p&comment=&userid=");
    EXPECT_EQ(form_request::accountBody("p", ""), "packge=p&userid=");

    // A text that tries to add or replace a field stays one value.
    const std::string text = "好&userid=evil&packge=x+y%20 100%\n第二行";
    // The text holds "&", "=", "+" and "%20"; if they were not escaped, decoding would give more
    // than three fields or a changed text.
    const auto fields = decodeForm(form_request::commentBody("com.brenmoor.fablewick", text, "1700000000"));
    using F = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(fields, (F{{"packge", "com.brenmoor.fablewick"}, {"comment", text}, {"userid", "1700000000"}}));
}

TEST(FormRequest, OnlyAReadableHttpBaseGivesAnAddress) {
    struct Case {
        const char* base;
        const char* url; // null: refused
    };
    // The scheme is matched without regard to case but returned as written, and trailing slashes
    // are dropped before the path is added. A base with a query or fragment is refused, as
    // anything appended to it would land in that part instead of the path.
    const Case cases[] = {
        {"https://feedback.fablewick.example", "https://feedback.fablewick.example/app/delAccount.php"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/app/delAccount.php"},
        {"HTTP://Example.com/", "HTTP://Example.com/app/delAccount.php"},
        {"http://[::1]:9000", "http://[::1]:9000/app/delAccount.php"},
        {"https://example.com/fablewick//", "https://example.com/fablewick/app/delAccount.php"},
        {"", nullptr},
        {"feedback.example", nullptr},
        {"ftp://example.com", nullptr},
        {"file:///etc/passwd", nullptr},
        {"http://", nullptr},
        {"http:///app", nullptr},
        {"http://user:pw@example.com", nullptr},
        {"http://example.com:0", nullptr},
        {"http://example.com:65536", nullptr},
        {"http://example.com:", nullptr},
        {"http://example.com:80x", nullptr},
        {"http://exa mple.com", nullptr},
        {"http://example.com/a b", nullptr},
        {"http://example.com?x=1", nullptr},
        {"http://example.com/#top", nullptr},
        {"http://example.com\r\nHost: other", nullptr},
        {" http://example.com", nullptr},
    };
    for (const auto& c : cases) {
        const auto url = form_request::formUrl(c.base, "/app/delAccount.php");
        // Comparing with an optional lets an unexpected refusal fail the check without being
        // dereferenced.
        if (c.url)
            EXPECT_EQ(url, std::optional<std::string>(c.url)) << c.base;
        else
            EXPECT_FALSE(url) << c.base << " gave " << url.value_or("");
    }
}
