// The charset a work-folder page declares: whatever the mail named, the page
// names the Shift-JIS its bytes are in, and a page without a declaration
// gets one where a browser reads it without leaving standards mode.
#include "maillib/html/html_charset.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlCharset, ThePageNamesShiftJisWhateverTheMailNamed) {
    struct Case {
        const char* html;
        const char* declared;
    };
    const Case cases[] = {
        {"<html><head><meta charset=\"utf-8\"><title>t</title></head>",
         "<html><head><meta charset=\"Shift_JIS\"><title>t</title></head>"},
        {"<HEAD><META CHARSET=UTF-8></HEAD>", "<HEAD><META CHARSET=Shift_JIS></HEAD>"},
        {"<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-2022-JP\"></head>",
         "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"></head>"},
        {"<head><meta http-equiv='Content-Type' content='text/html;charset = utf-8' /></head>",
         "<head><meta http-equiv='Content-Type' content='text/html;charset = Shift_JIS' /></head>"},
        // Every tag that names one, a tag that names none left alone.
        {"<head><meta name=viewport content=\"width=device-width\"><meta charset=utf-8>"
         "<meta http-equiv=Content-Type content=\"text/html; charset=utf-8\"></head>",
         "<head><meta name=viewport content=\"width=device-width\"><meta charset=Shift_JIS>"
         "<meta http-equiv=Content-Type content=\"text/html; charset=Shift_JIS\"></head>"},
        // Only a charset attribute, or the charset of a content type, names
        // one: not a "charset=" inside another attribute's value, and a ">"
        // inside a quoted value does not end the tag.
        {"<head><meta name=\"charset=x\" charset=\"iso-2022-jp\"></head>",
         "<head><meta name=\"charset=x\" charset=\"Shift_JIS\"></head>"},
        {"<head><meta content=\"a>b\" charset=\"iso-2022-jp\"></head>",
         "<head><meta content=\"a>b\" charset=\"Shift_JIS\"></head>"},
        {"<head><meta name=description content=\"charset=utf-8\"></head>",
         "<head><meta charset=\"Shift_JIS\"><meta name=description content=\"charset=utf-8\"></head>"},
        {"<head><meta http-equiv=content-type content='text/html; charset=\"utf-8\"'></head>",
         "<head><meta http-equiv=content-type content='text/html; charset=\"Shift_JIS\"'></head>"},
        {"<head title=\"<head>\"><p>本文", "<head title=\"<head>\"><meta charset=\"Shift_JIS\"><p>本文"},
        {"<head><meta charset><meta charset=\"\"></head>", "<head><meta charset><meta charset=\"Shift_JIS\"></head>"},
        // None named: into the head, else after the html tag, else after the doctype.
        {"<!DOCTYPE html><html lang=ja><head><title>t</title></head><body>本文</body></html>",
         "<!DOCTYPE html><html lang=ja><head><meta charset=\"Shift_JIS\"><title>t</title></head><body>本文</body></html>"},
        {"<html><body>本文</body></html>", "<html><meta charset=\"Shift_JIS\"><body>本文</body></html>"},
        {"\r\n<!doctype html>\r\n<p>本文", "\r\n<!doctype html><meta charset=\"Shift_JIS\">\r\n<p>本文"},
        {"<p>本文</p>", "<meta charset=\"Shift_JIS\"><p>本文</p>"},
        {"", "<meta charset=\"Shift_JIS\">"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HtmlCharset::ShiftJisDeclared(QString::fromUtf8(c.html)), QString::fromUtf8(c.declared)) << c.html;
}

}  // namespace
