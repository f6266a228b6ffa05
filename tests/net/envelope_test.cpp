/*
 * Pins the JSON text of requests and the way replies are read back, then the message keys looked
 * up for reply codes and the ids handed out to requests. Expected requests are compared as whole
 * strings, so key order and the quoting of numbers count as much as the values. Replies go the
 * other way: fromJson checks output and data by the reply's name, and outputAs hands back the
 * typed form or nothing. No state is shared between the tests.
 */
#include "core/net/code.h"
#include "core/net/command_req.h"
#include "core/net/command_res.h"
#include "core/net/protocol_index.h"

#include "core/i18n/language_text.h"

#include <gtest/gtest.h>

using net::CommandReq;
using net::CommandRes;
using Json = nlohmann::ordered_json;

TEST(Envelopes, RequestForms)
{
    EXPECT_EQ(CommandReq::bare("readPara", "1").toJsonText(),
              QStringLiteral(R"({"id":"1","name":"readPara","input":null,"data":null})"));
    // The arguments run in another order than the JSON: after the id "8" come len 2, offset 512
    // and size 1300, each written as a string. The len counts bytes, so the four hex digits 00ff
    // give 2.
    EXPECT_EQ(CommandReq::writeFile("00ff", "dev.json", "8", 2, 512, 1300).toJsonText(),
              QStringLiteral(R"({"id":"8","name":"writeFile","input":{"fileName":"dev.json","offset":"512",)"
                             R"("size":"1300","len":"2"},"data":{"value":"00ff"}})"));
    // The cmdid joins the first and the last argument, "3" and 0, with a dash.
    EXPECT_EQ(CommandReq::cmdExe("3", "u", "2", 0).toJson()["input"]["cmdid"], "3-0");
    // Text outside ASCII is written as itself.
    EXPECT_EQ(CommandReq::setIp("条码", "1.2.3.4", "5005", "m", "g", "4").toJsonText().toUtf8(),
              QByteArray(R"({"id":"4","name":"setIp","input":{"ip":"1.2.3.4","mask":"m","gate":"g","port":"5005",)"
                         R"("barcode":"条码"},"data":null})"));
}

TEST(Envelopes, ReplyReadingByName)
{
    struct Case {
        const char* what;
        const char* json;
        bool reads;
    };
    // An absent or null field still reads, but a field of the wrong kind rejects the whole reply.
    // Output and data are checked only under names that have a typed form, which is why cmdExe
    // passes with a string and a number there.
    const Case cases[] = {
        {"minimal", R"({})", true},
        {"nulls read as empty", R"({"id":null,"code":null,"msg":null})", true},
        {"numeric code", R"({"code":200})", false},
        {"numeric barcode", R"({"barcode":1})", false},
        {"readPara output not an object", R"({"name":"readPara","output":"x"})", false},
        {"readPara output null", R"({"name":"readPara","output":null})", true},
        {"readPara output wrong field kind", R"({"name":"readPara","output":{"ver":1}})", false},
        {"unlisted name ignores output", R"({"name":"cmdExe","output":"x","data":5})", true},
        {"case differs: not read", R"({"name":"ReadPara","output":"x"})", true},
        {"searchController bad port kind", R"({"name":"searchController","output":{"port":5005}})", false},
        {"irlearningcheck data not an object", R"({"name":"irlearningcheck","data":[1]})", false},
        {"readFile reads both", R"({"name":"readFile","output":{"fileName":"a"},"data":{"value":"00"}})", true},
        {"not an object", R"([])", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandRes::fromJson(Json::parse(c.json)).has_value(), c.reads) << c.what;

    const auto para = CommandRes::fromJson(Json::parse(R"({"name":"readPara","code":"200","output":{"ver":"3"}})"));
    ASSERT_TRUE(para && para->outputAs<model::HostParam>());
    EXPECT_TRUE(para->isSuccess());
    EXPECT_EQ(para->outputAs<model::HostParam>()->ver, QStringLiteral("3"));
    // The reply itself is read, but the name is matched with its case, so the output gets no typed
    // form.
    const auto upper = CommandRes::fromJson(Json::parse(R"({"name":"READPARA","output":{"ver":"3"}})"));
    EXPECT_FALSE(upper->outputAs<model::HostParam>());
    // The offset is absent from the output, so the default "0" must show.
    const auto file = CommandRes::fromJson(Json::parse(R"({"name":"readFile","output":{"fileName":"a"}})"));
    ASSERT_TRUE(file->outputAs<net::FileInfoConfig>());
    EXPECT_EQ(file->outputAs<net::FileInfoConfig>()->offset, QStringLiteral("0"));
    // A numeric communicateType is accepted although a numeric port was refused above; the absent
    // port falls back to "5008".
    const auto search = CommandRes::fromJson(Json::parse(R"({"name":"searchController","output":{"communicateType":1}})"));
    ASSERT_TRUE(search->outputAs<model::ControllerInfo>());
    EXPECT_EQ(search->outputAs<model::ControllerInfo>()->port, QStringLiteral("5008"));
    EXPECT_FALSE(CommandRes::fromText("not json"));
}

TEST(Envelopes, LocalRepliesAndCodes)
{
    const CommandRes t = CommandRes::timeout();
    EXPECT_TRUE(t.isTimeout());
    EXPECT_FALSE(t.isSuccess());
    EXPECT_TRUE(t.id.isEmpty() && t.name.isEmpty() && t.barcode.isEmpty());
    EXPECT_EQ(t.msg, i18n::LanguageText::translate("request_error_1"));
    EXPECT_EQ(CommandRes::fileNotFound().code, QStringLiteral("-2"));

    struct Case {
        const char* code;
        const char* key;
    };
    // Codes outside the listed range, and text that is no number, share error_255; so does 200,
    // the success code. The key keeps the code's own spelling, so "07" gives error_07 and not
    // error_7.
    const Case cases[] = {{"-1", "request_error_1"}, {"-2", "request_error_2"}, {"1", "error_1"}, {"7", "error_7"},
                          {"41", "error_41"}, {"0", "error_255"}, {"42", "error_255"}, {"abc", "error_255"},
                          {"", "error_255"}, {"200", "error_255"}, {"07", "error_07"}, {"-3", "error_255"}};
    for (const auto& c : cases) {
        EXPECT_EQ(net::Code::messageKey(c.code), QString::fromLatin1(c.key)) << c.code;
        EXPECT_EQ(net::Code::getMsgByCode(c.code), i18n::LanguageText::translate(c.key)) << c.code;
    }
    // Naming the language makes the literal text comparable whatever language is current.
    EXPECT_EQ(i18n::LanguageText::translate("error_7", "en_US"), QStringLiteral("Barcode Error"));
}

TEST(Envelopes, ProtocolIndexCounts)
{
    // Ids are strings counting up from "1", and each call uses one up.
    net::ProtocolIndex index;
    EXPECT_EQ(index.getId(), QStringLiteral("1"));
    EXPECT_EQ(index.getId(), QStringLiteral("2"));
    EXPECT_EQ(index.getId(), QStringLiteral("3"));
}
