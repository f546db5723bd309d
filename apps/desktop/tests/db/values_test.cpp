// The JSON <-> SQL value rules, checked on a real encrypted connection by
// reading back typeof() and the stored value.
#include "db/values.h"
#include "support.h"

namespace morvanith::db::testing {
namespace {

class ValuesTest : public OpenDbTest {};

TEST_F(ValuesTest, ParametersBindByTheirJsonForm) {
  // One parameter, the storage class typeof() must report for it, and the value that must come
  // back.
  struct Case {
    const char* json_text;  // parsed, so the number's written form decides
    const char* type;
    json stored;
  };
  // Whole numbers bind as integers only within the signed 64-bit range: 9223372036854775807 stays
  // an integer, and one more becomes real. A fraction or exponent makes a number real even when
  // its value is whole, as in 1e2. Objects and arrays become compact text with sorted keys.
  const Case cases[] = {
      {"null", "null", nullptr},
      {"true", "integer", 1},
      {"false", "integer", 0},
      {"1", "integer", 1},
      {"1.0", "real", 1.0},
      {"1e2", "real", 100.0},
      {"-9223372036854775808", "integer", INT64_MIN},
      {"9223372036854775807", "integer", INT64_MAX},
      {"9223372036854775808", "real", 9223372036854775808.0},
      {"18446744073709551615", "real", 18446744073709551615.0},
      {"18446744073709551616", "real", 18446744073709551616.0},
      {"-9223372036854775809", "real", -9223372036854775809.0},
      {"\"caf\\u00e9 \\ud83d\\ude00\"", "text", "caf\xc3\xa9 \xf0\x9f\x98\x80"},
      {"\"\"", "text", ""},
      {R"({"b":1,"a":{"d":[1,2],"c":"x y"}})", "text", R"({"a":{"c":"x y","d":[1,2]},"b":1})"},
      {R"([1, "two", null, {"z":0,"y":1}])", "text", R"([1,"two",null,{"y":1,"z":0}])"},
  };
  for (const auto& c : cases) {
    json param = json::parse(c.json_text);
    // Using ?1 twice needs just one parameter and reads type and value from the same binding.
    auto rows = query("SELECT typeof(?1), ?1", json::array({param}));
    // Stops the test here, since the next lines index the first row.
    ASSERT_EQ(rows.size(), 1u) << c.json_text;
    EXPECT_EQ(rows[0][0], c.type) << c.json_text;
    // JSON equality treats 1 and 1.0 as equal, so the type check above is what separates integer
    // from real.
    EXPECT_EQ(rows[0][1], c.stored) << c.json_text;
  }
}

TEST_F(ValuesTest, ExecuteStoresBooleansNullAndSortedObjects) {
  // The columns have no declared type, so no affinity converts the values; a text column would
  // turn the bound 1 into '1'.
  execute("CREATE TABLE t (a, b, c, d)");
  execute("INSERT INTO t VALUES (?, ?, ?, ?)", json::parse(R"([true, false, null, {"b":2,"a":1}])"));
  EXPECT_EQ(query("SELECT a, b, c, d, typeof(a), typeof(c) FROM t"),
            json::parse(R"([[1, 0, null, "{\"a\":1,\"b\":2}", "integer", "null"]])"));
}

TEST_F(ValuesTest, CellsConvertByStorageClass) {
  // Blobs come back as lower-case hex and an empty blob as "". 1e999 overflows to infinity, which
  // JSON cannot express, so it reads as null.
  EXPECT_EQ(query("SELECT 1, 1.5, NULL, 'a', x'0AFF', x'', 1e999, -1e999, -9223372036854775808"),
            json::parse(R"([[1, 1.5, null, "a", "0aff", "", null, null, -9223372036854775808]])"));
  EXPECT_EQ(query("SELECT 1 WHERE 0"), json::array());
}

TEST_F(ValuesTest, RowsWrittenAsTextReadAsTheTreeWouldDump) {
  // The page reads this text; it must be the very text dump() makes of the
  // rows (with every character past ASCII escaped), escapes and real-number
  // forms included.
  const std::string sql =
      "SELECT 1.0, -0.0, 0.1, 1e300, 5e-324, -1e999, 'q\"b\\s/', char(0, 1, 8, 9, 10, 12, 13, 31, 127), "
      "'caf\xc3\xa9 \xe2\x80\xa8 \xf0\x9f\x98\x80', x'00ff', '', NULL, -9223372036854775808, 9223372036854775807 "
      "UNION ALL SELECT 2, 0, 0, 0, 0, 0, '', '', '', x'', 'x', NULL, 0, 0";
  // Here 1.0 and 1 must be told apart, because dump() writes them differently. The explicit length
  // 9 keeps the leading zero byte, which would otherwise end the string at once.
  const json rows = json::array({
      json::array({1.0, -0.0, 0.1, 1e300, 5e-324, nullptr, "q\"b\\s/", std::string("\0\1\b\t\n\f\r\x1f\x7f", 9),
                   "caf\xc3\xa9 \xe2\x80\xa8 \xf0\x9f\x98\x80", "00ff", "", nullptr, INT64_MIN, INT64_MAX}),
      json::array({2, 0, 0, 0, 0, 0, "", "", "", "", "x", nullptr, 0, 0}),
  });
  auto text = db_query_json(state, sql, json::array());
  ASSERT_TRUE(text.ok) << text.error;
  // The rows travel only as text in value_json; the tree stays null.
  EXPECT_TRUE(text.value.is_null());
  EXPECT_EQ(text.value_json, rows.dump(-1, ' ', /*ensure_ascii=*/true));
  EXPECT_EQ(db_query_json(state, "SELECT 1 WHERE 0", json::array()).value_json, "[]");
  // Text without any statement gives the same empty list as a query without rows.
  EXPECT_EQ(db_query_json(state, "-- nothing", json::array()).value_json, "[]");
  // The same query through db_query must give the equal tree, which ties both reply forms
  // together.
  EXPECT_EQ(query(sql), rows);
}

TEST_F(ValuesTest, InvalidUtf8TextCellIsAnErrorNamingTheColumn) {
  execute("CREATE TABLE t (a, b)");
  // The cast keeps the bytes 61 ff 62 unchecked, so the broken text is met only when it is read.
  execute("INSERT INTO t VALUES ('ok', CAST(x'61ff62' AS TEXT))");
  // The first index is the byte offset inside the text, the second the zero-based column: ff is
  // byte 1, b is column 1.
  EXPECT_EQ(query_error("SELECT a, b FROM t"), "invalid utf-8 sequence of 1 bytes from index 1 at index 1");
  // The connection stays usable after the failure.
  EXPECT_EQ(query("SELECT a FROM t"), json::parse(R"([["ok"]])"));
}

TEST(Utf8Error, DescribesTheFirstBrokenSequence) {
  struct Case {
    std::string bytes;
    std::string error;
  };
  // An empty error means valid text. The reported length covers the bytes that still formed a
  // possible start: in "ab\xe2\x82x" two bytes fit before x breaks the sequence, while \xed\xa0
  // already fails at its second byte and counts one. A sequence cut off by the end of the text is
  // called incomplete instead.
  const Case cases[] = {
      {"plain ascii", ""},
      {"caf\xc3\xa9 \xf0\x9f\x98\x80", ""},
      {"a\xff", "invalid utf-8 sequence of 1 bytes from index 1"},
      {"\xc0\x80", "invalid utf-8 sequence of 1 bytes from index 0"},      // overlong
      {"\xed\xa0\x80", "invalid utf-8 sequence of 1 bytes from index 0"},  // surrogate
      {"\xe2\x82", "incomplete utf-8 byte sequence from index 0"},
      {"ab\xe2\x82x", "invalid utf-8 sequence of 2 bytes from index 2"},
      {"\xf4\x90\x80\x80", "invalid utf-8 sequence of 1 bytes from index 0"},  // above U+10FFFF
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_error(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()), c.error)
        << ::testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace morvanith::db::testing
