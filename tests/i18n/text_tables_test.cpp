/*
 * Pins the content of the two language tables and the rules that turn a text into what the user
 * sees. The first tests compare the tables with an expected key list and with rows of exact
 * wording. The look-up tests follow translate() through its fallbacks, and the message tests
 * follow message(), which packs a key and its arguments into one string that translate() fills in
 * later. Calls to translate() here name the locale, so no current window has to be set up. A new
 * key belongs in both tables and in kTableKeys at the same position, with the expected count
 * raised.
 */
#include "core/i18n/language_text.h"
#include "core/i18n/text_table.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

using i18n::LanguageText;

namespace {

// Every key of the application, in table order; both tables must hold exactly these.
const QStringList kTableKeys = {
    "main_create_new_project", "main_open_project", "main_project_name", "main_project_input",
    "main_project_width", "main_project_height", "main_project_width_tips",
    "main_project_height_tips", "main_project_direction", "main_project_save_path",
    "main_project_open_fail_1", "main_project_open_fail_2", "main_project_open_fail_3",
    "main_project_open_sure", "main_project_open_cancel", "main_project_direction_1",
    "main_project_direction_2", "main_home", "main_welcome", "main_recent_project",
    "main_empty_tips", "main_title_1", "main_title_2", "main_title_3", "main_title_4",
    "main_title_item_1_1", "main_title_item_1_2", "main_title_item_1_3", "main_title_item_1_4",
    "main_title_item_4_1", "main_title_item_4_2", "edit_project_widget", "edit_project_resource",
    "edit_project_template", "edit_project_page", "edit_project_widget_text",
    "edit_project_widget_button", "edit_project_widget_image", "edit_project_widget_slider",
    "edit_project_widget_container", "edit_project_widget_video", "edit_project_widget_page",
    "edit_project_secondary_tap_1", "edit_project_secondary_tap_2", "edit_project_secondary_tap_3",
    "edit_project_secondary_tap_1_1", "edit_project_secondary_tap_1_2",
    "edit_project_secondary_tap_4", "edit_project_secondary_tap_5", "edit_project_page_property_6",
    "edit_project_page_property_7", "edit_project_page_property_8", "edit_project_page_property_9",
    "edit_project_page_property_10", "edit_project_page_property",
    "edit_project_page_property_multiple", "edit_project_page_property_layout",
    "edit_project_page_property_appearance", "edit_project_page_property_background_image",
    "edit_project_page_upload_image", "edit_project_page_property_location",
    "edit_project_page_property_font", "edit_project_page_property_font_default",
    "edit_project_page_property_font_content", "edit_project_page_property_border",
    "edit_project_page_property_image", "edit_project_page_property_border_style",
    "edit_project_page_property_border_show", "edit_project_page_property_border_set",
    "edit_project_page_property_video", "edit_project_page_property_direction",
    "edit_project_page_property_direction_1", "edit_project_page_property_direction_2",
    "edit_project_page_property_slider", "edit_project_page_property_slider_1",
    "edit_project_page_property_slider_2", "edit_project_page_property_slider_3",
    "edit_project_page_property_slider_4", "edit_project_page_property_container_default_state",
    "edit_project_page_property_container_default_state_1",
    "edit_project_page_property_container_default_state_2", "edit_project_page_property_1",
    "edit_project_page_property_2", "edit_project_page_property_button_state",
    "edit_project_page_property_button_state_1", "edit_project_page_property_button_state_2",
    "edit_project_page_property_button_state_3", "edit_project_container_property",
    "edit_project_page_interaction_add_tips", "edit_project_page_interaction_add",
    "edit_project_page_rename_tips", "edit_project_page_delete_tips",
    "edit_project_page_save_dialog_title", "edit_project_page_save_dialog_content",
    "edit_project_page_save_dialog_btn_1", "edit_project_page_save_dialog_btn_2",
    "edit_project_page_save_success", "edit_project_page_save_project",
    "edit_project_page_interaction_setting", "edit_project_page_interaction_trigger",
    "edit_project_page_interaction_handle", "edit_project_page_interaction_command",
    "edit_project_page_interaction_trigger_1", "edit_project_page_interaction_trigger_2",
    "edit_project_page_interaction_trigger_3", "edit_project_page_interaction_handle_1",
    "edit_project_page_interaction_handle_2", "edit_project_page_interaction_handle_3",
    "edit_project_page_interaction_handle_4", "edit_project_page_interaction_command_1",
    "multiple_value", "command_page_title", "command_page_title_1", "command_page_title_2",
    "command_page_title_2_1", "command_page_title_3", "command_page_title_4",
    "command_page_title_5", "command_page_title_5_1", "command_page_title_5_2",
    "command_page_title_6_1", "command_page_title_6_2", "command_page_title_6_3",
    "command_page_title_6_4", "command_page_title_6_5", "command_page_title_7_1",
    "command_page_title_7_2", "command_page_title_7_3", "command_page_title_7_4",
    "command_page_title_8_1", "command_page_title_8_2", "command_page_title_9",
    "command_page_title_10", "command_page_title_11", "command_page_title_12",
    "upload_page_search_online", "upload_page_search_manually", "upload_page_search_lan",
    "upload_page_search_local_ip", "upload_page_search", "upload_page_device_name",
    "upload_page_ip_address", "upload_page_fail", "upload_page_search_device_fail",
    "upload_page_upload", "upload_page_upload_btn", "upload_page_upload_state_1",
    "upload_page_upload_state_2", "upload_page_upload_state_3", "upload_page_upload_state_4",
    "upload_page_upload_state_5", "upload_page_upload_state_6", "upload_page_upload_state_7",
    "upload_page_search_device_fail_2", "search_controller_add", "search_controller_barcode",
    "search_controller_default_name", "add_device_title", "add_device_type", "add_device_series",
    "add_device_model", "add_device_screen_color", "add_device_external_device",
    "add_device_brv_device", "add_device_interface_type", "add_device_interface_num",
    "add_device_port", "add_device_serial_baud_rate", "add_device_serial_port_parity",
    "add_device_serial_stop_bits", "add_device_remarks", "add_device_confirm_1",
    "add_device_confirm_2", "add_device_confirm_3", "add_device_confirm_4", "add_device_confirm_5",
    "add_command_combined_sequence", "add_command_dialog_title", "add_command_dialog_content",
    "add_command_dialog_content_2", "add_command_dialog_content_3", "add_command_type_string",
    "add_command_type_hex", "add_command_title_1", "add_command_title_2", "add_command_title_3",
    "add_command_title_4", "add_command_title_5", "add_command_title_6", "add_command_title_7",
    "add_command_confirm_1", "add_command_confirm_2", "add_command_confirm_3",
    "add_command_confirm_4", "add_command_confirm_5", "interface_type_com", "interface_type_232",
    "interface_type_485", "interface_type_ir", "interface_type_relay", "interface_type_tcp",
    "interface_type_udp", "serial_baudRate_ignore", "serial_port_parity_null",
    "serial_port_parity_odd", "serial_port_parity_even", "interface_type_all", "connect_success_1",
    "connect_fail_1", "connect_success_2", "add_host_title_1", "add_host_title_2",
    "add_host_title_3", "add_host_title_4", "add_host_title_5", "add_host_title_6",
    "add_host_title_7", "firmware_view_query", "firmware_view_update", "firmware_view_query_model",
    "firmware_view_query_version", "firmware_view_update_model", "firmware_view_update_type",
    "firmware_view_update_time", "firmware_view_update_title", "firmware_view_query_title",
    "firmware_view_update_progress", "firmware_view_update_tip", "firmware_view_update_fail_1",
    "firmware_view_update_fail_2", "firmware_view_update_restart", "firmware_view_update_success",
    "firmware_view_update_fail", "firmware_view_update_fail_3", "firmware_view_close_tips",
    "firmware_view_file_not_firmware", "firmware_view_file_unreadable", "ir_learn", "ir_learn_command",
    "ir_learn_upload_command", "ir_learn_upload_dialog_title", "ir_learn_upload_dialog_content",
    "network_config_confirm_1", "network_config_confirm_2", "network_config_confirm_3", "network_config_confirm_4",
    "network_config_confirm_5",
    "network_config_title_1", "network_config_title_2", "request_error_1", "request_error_2",
    "request_error_3", "success_1", "error_1", "error_2", "error_3", "error_4", "error_5",
    "error_6", "error_7", "error_8", "error_9", "error_10", "error_11", "error_12", "error_13",
    "error_14", "error_15", "error_16", "error_17", "error_18", "error_19", "error_20", "error_21",
    "error_22", "error_23", "error_24", "error_25", "error_26", "error_27", "error_28", "error_29",
    "error_30", "error_31", "error_32", "error_33", "error_34", "error_35", "error_36", "error_37",
    "error_38", "error_39", "error_40", "error_41", "error_255",
    // Mended cases: messages with variable parts and texts given only in Chinese.
    "file_name_empty", "file_name_dots", "file_name_separator", "file_name_control",
    "file_name_forbidden", "file_name_trailing", "file_name_reserved", "project_file_name_invalid",
    "project_file_out_of_memory", "project_file_too_deep", "project_file_too_large",
    "project_file_too_large_to_open",
    "project_file_cannot_write", "project_file_write_failed", "project_file_folder_failed",
    "project_file_no_path", "main_project_size_range", "main_project_request_invalid",
    "edit_project_replace_file_content", "edit_project_replace_file_btn_1",
    "edit_project_replace_file_btn_2", "edit_project_returned_project_unreadable",
    "edit_project_nesting_too_deep", "edit_project_slider_one_action", "edit_project_media_copy_failed",
    "edit_project_media_wrong_kind", "edit_project_media_folder_outside", "edit_project_copy_cannot_create",
    "edit_project_copy_no_folder", "edit_project_copy_cannot_replace", "edit_project_copy_through_link",
    "edit_project_copy_failed",
    "file_dialog_filter_files", "file_dialog_filter_images", "file_dialog_filter_videos",
    "edit_project_save_as_failed", "main_user_guide_open_fail_title", "main_user_guide_open_fail_content",
    "main_user_guide_open_fail_ok", "main_user_guide_unavailable", "command_upload_progress",
    "command_page_project_unreadable",
    "command_page_host_exists", "add_command_no_free_number", "add_commands_delay_too_large",
    "firmware_view_notice", "network_config_type_1", "network_config_type_2",
    "main_recent_project_read_fail",
};

// One expected translation in both languages. The members point at string literals, which live as
// long as the program, so a row owns nothing. Long texts are written as neighbouring literals that
// are joined without anything in between, so a blank between two parts has to stand inside the
// quotes, as after "the host. " in firmware_view_update_tip.
struct Row {
    // Serves both as the text to look up and as the trace, so a failure names its row.
    const char* key;
    // Compared character for character, so blanks and the kind of punctuation count. The English
    // of main_empty_tips ends in a blank, and firmware_view_update_tip ends in a full-width
    // exclamation mark where firmware_view_notice has an ASCII one.
    const char* english;
    // Tells apart keys that share their English: add_command_dialog_content_2 speaks of a host and
    // add_command_dialog_content_3 of a device. The reverse happens too, as main_empty_tips and
    // edit_project_page_interaction_add_tips share their Chinese and differ only in English.
    const char* chinese;
};

// Rows whose exact text matters: trailing blanks before a link, full-width punctuation, the
// pair that is the same in English and differs in Chinese, result-code messages.
const Row kTellingRows[] = {
    {"main_welcome", "Welcome to Quorvane", "欢迎使用Quorvane"},
    {"main_empty_tips", "No data available. Please create ", "暂无数据,请先"},
    {"edit_project_page_interaction_add_tips", "No data,", "暂无数据,请先"},
    {"edit_project_widget_page", "Page", "页面"},
    {"edit_project_widget_text", "Text", "文字"},
    {"edit_project_widget_button", "Button", "按钮"},
    {"edit_project_widget_image", "Image", "图片"},
    {"edit_project_widget_slider", "Slider", "滑动条"},
    {"edit_project_widget_container", "Container", "容器"},
    {"edit_project_widget_video", "Video", "视频"},
    {"edit_project_page_property_font_default", "Double-Tap to Edit Text", "双击编辑文本"},
    {"search_controller_default_name", "Host", "主机"},
    {"command_page_title_5", "Composite Command", "组合指令"},
    {"edit_project_page_interaction_trigger_1", "Swipe", "滑动"},
    {"edit_project_page_interaction_trigger_2", "Click", "单击"},
    {"edit_project_page_interaction_trigger_3", "Double Click", "双击"},
    {"edit_project_page_interaction_handle_1", "Redirect page", "跳转页面"},
    {"edit_project_page_interaction_handle_2", "Trigger command", "触发指令"},
    {"edit_project_page_interaction_handle_3", "Show container", "显示容器"},
    {"edit_project_page_interaction_handle_4", "Hide container", "隐藏容器"},
    {"multiple_value", "Multiple values", "多个值"},
    {"add_device_brv_device", "Brevok Device", "Brevok设备"},
    {"interface_type_com", "COM port", "com串口"},
    {"interface_type_232", "232 port", "232串口"},
    {"interface_type_485", "485 port", "485串口"},
    {"interface_type_ir", "Infrared", "红外"},
    {"interface_type_relay", "Relay", "继电器"},
    {"interface_type_tcp", "TCP Client", "TCP客户端"},
    {"interface_type_udp", "UDP Client", "UDP客户端"},
    {"interface_type_all", "All", "全部"},
    {"serial_baudRate_ignore", "Ignore", "忽略"},
    {"serial_port_parity_null", "None", "无"},
    {"serial_port_parity_odd", "Odd", "奇校验"},
    {"serial_port_parity_even", "Even", "偶校验"},
    {"add_command_dialog_content_2", "Deletion is irreversible. All data will be lost.",
     "该主机删除后数据将无法恢复，请谨慎操作"},
    {"add_command_dialog_content_3", "Deletion is irreversible. All data will be lost.",
     "该设备删除后数据将无法恢复，请谨慎操作"},
    {"firmware_view_update_tip",
     "Before updating the host firmware, ensure compatibility between the firmware versions and the host. "
     "Use this function only with assistance from our factory technicians！",
     "在更新主机固件之前, 请确认与主机、FPGA固件版本匹配, 并请在本厂技术人员的帮助下使用此功能！"},
    {"request_error_1", "Request timed out", "请求超时"},
    {"request_error_3",
     "The target IP is outside the host's subnet. Adjust the host IP address via Network Settings.",
     "目标IP不在主机所在的子网内，请通过网络配置调整主机IP地址。"},
    {"success_1", "successful", "成功"},
    {"error_13", "I/O Error", "I/O错误"},
    {"error_40", "Incorrect database type", "数据库类型错误"},
    {"error_255", "Other error", "其他错误"},
    // Row labels with an ASCII colon in both languages.
    {"edit_project_page_property_slider_1", "Min:", "最小值:"},
    {"edit_project_page_property_slider_2", "Max:", "最大值:"},
    // Texts given only in Chinese keep that text and gain an English one.
    {"command_page_host_exists", "The host you added is already in the list", "您添加的主机已存在于列表中"},
    {"edit_project_slider_one_action", "A slider can take only one command or combined command",
     "滑动条只可添加1条指令或组合指令"},
    {"firmware_view_notice",
     "Before updating the host or FPGA firmware, make sure that the firmware versions match the host and the "
     "FPGA. Use this function only with assistance from our factory technicians!",
     "在更新主机、FPGA固件之前, 请确认与主机、FPGA固件版本匹配, 并请在本厂技术人员的帮助下使用此功能！"},
    {"network_config_type_1", "Ethernet", "以太网"},
    {"network_config_type_2", "Custom", "自定义"},
    {"main_recent_project_read_fail", "The project file could not be read.", "无法读取该项目文件"},
    {"firmware_view_file_not_firmware",
     "The chosen file is not a firmware file: it is too short to hold a firmware header.",
     "所选文件不是固件文件：文件太短，不含固件头。"},
    {"firmware_view_file_unreadable", "The chosen file cannot be read.", "无法读取所选文件。"},
};

} // namespace

// Validates the expected list first and stops if it is wrong, so a slip in the list is not
// reported as a difference in the tables. Only then is each table compared with it.
TEST(TextTables, BothHoldEveryKeyInTableOrder)
{
    // The fixed number catches a key that was dropped from the list and from both tables at once,
    // which the comparison further down could not notice. It has to be changed together with the
    // same number on the next check whenever a key is added or removed.
    ASSERT_EQ(kTableKeys.size(), 344);
    // A set keeps one copy of each key, so a list of 344 entries with one repeated would give 343
    // here and end the test. The plain count above cannot see this, because a repeated key can
    // hide a forgotten one.
    ASSERT_EQ(QSet<QString>(kTableKeys.begin(), kTableKeys.end()).size(), 344) << "the expected list repeats a key";

    // Despite its name, this returns whole tables under their language codes. The text keys come
    // from calling keys() on one of those tables.
    const auto tables = LanguageText::keys();
    // Exact comparison, so a third table would fail here until it is listed. The loop below names
    // its codes itself and has to be extended as well, or the new table's content would go
    // unchecked.
    EXPECT_EQ(tables.keys(), (QStringList{"en_US", "zh_CN"}));
    for (const QString& code : {QStringLiteral("zh_CN"), QStringLiteral("en_US")}) {
        SCOPED_TRACE(code.toStdString());
        // Looked up by code and not by position, so the order in which the codes are listed does
        // not matter to the loop.
        const i18n::TextTable table = tables.value(code);
        // List equality covers order as well as content: a missing key, an extra key or two
        // swapped neighbours each fail. A new key therefore has to stand at the same place in both
        // tables and in the list.
        EXPECT_EQ(table.keys(), kTableKeys);
        // Trimming makes a text of nothing but blanks count as empty, while one that merely ends
        // in a blank, such as "No data available. Please create ", passes. EXPECT lets the loop go
        // on, so one run reports all the empty texts of a table, each with its key.
        for (const QString& key : table.keys())
            EXPECT_FALSE(table.value(key).trimmed().isEmpty()) << key.toStdString();
    }
}

// Complements the key comparison, which would still pass if two texts had changed places. Each row
// is looked up in both languages, so a text put under the wrong key or in the wrong table shows
// up.
TEST(TextTables, TellingRowsInBothLanguages)
{
    for (const Row& row : kTellingRows) {
        SCOPED_TRACE(row.key);
        // The expected bytes are decoded explicitly as UTF-8, so this file has to stay saved in
        // that encoding for the Chinese and full-width characters to match.
        EXPECT_EQ(LanguageText::translate(row.key, "en_US"), QString::fromUtf8(row.english));
        EXPECT_EQ(LanguageText::translate(row.key, "zh_CN"), QString::fromUtf8(row.chinese));
    }
}

// Walks the look-up order one step at a time: the exact locale, then a table of the same language,
// then English, then the text itself. For zh_TW there is no exact table, so the language part zh
// leads to the zh_CN text. For fr_FR neither step finds a table, so the English text is shown.
TEST(TextLookUp, FallsBackFromLocaleToLanguageToEnglishToText)
{
    struct Case {
        const char* text;
        const char* locale;
        const char* expected;
    };
    // The rows separate two kinds of miss. An unknown locale with a known key still gives a
    // translation, the English one. An unknown key gives the text back in whatever locale, which
    // is what lets names typed by the user pass through translate(). MAIN_WELCOME shows that keys
    // are matched with their case, so it counts as unknown.
    const Case cases[] = {
        {"main_welcome", "zh_CN", "欢迎使用Quorvane"},
        {"main_welcome", "en_US", "Welcome to Quorvane"},
        // The language-only locale a window starts with finds the table of its language.
        {"main_welcome", "zh", "欢迎使用Quorvane"},
        {"main_welcome", "zh_TW", "欢迎使用Quorvane"},
        {"main_welcome", "en_GB", "Welcome to Quorvane"},
        // No table of that language: the English fallback.
        {"main_welcome", "fr_FR", "Welcome to Quorvane"},
        {"main_welcome", "C", "Welcome to Quorvane"},
        {"main_welcome", "", "Welcome to Quorvane"},
        // A text that is no key, such as a page name the user typed, shows unchanged.
        {"Page1", "zh_CN", "Page1"},
        {"Page1", "en_US", "Page1"},
        {"MAIN_WELCOME", "en_US", "MAIN_WELCOME"},
        {"", "zh_CN", ""},
    };
    for (const Case& c : cases) {
        // The first part is made a std::string because two character pointers cannot be added. A
        // failing row is then named by text and locale, for example "main_welcome @ zh_TW".
        SCOPED_TRACE(std::string(c.text) + " @ " + c.locale);
        EXPECT_EQ(LanguageText::translate(c.text, c.locale), QString::fromUtf8(c.expected));
    }
}

// translate() returns an unknown text unchanged, so its result alone does not say whether a text
// was a key. isKey() answers that directly.
TEST(TextLookUp, IsKeyOnlyForTableKeys)
{
    EXPECT_TRUE(LanguageText::isKey("main_empty_tips"));
    EXPECT_TRUE(LanguageText::isKey("error_41"));
    EXPECT_FALSE(LanguageText::isKey("Page1"));
    EXPECT_FALSE(LanguageText::isKey(""));
    // The error keys run without a gap from error_1 to error_41 and then jump to error_255. The
    // number 42 is therefore the first one past the run, and a check that only looked at the
    // error_ prefix would wrongly accept it.
    EXPECT_FALSE(LanguageText::isKey("error_42"));
}

// A message keeps its key and arguments until it is shown, so one stored string can be displayed
// in either language. The test translates the same string twice to prove it, then nests one
// message in another, and last passes an argument made to look like a message.
TEST(TextMessages, FillTheTranslatedTextWhenShown)
{
    const QString path = QStringLiteral("/home/user/Quorvane/project/Hall");
    // No language is chosen at this point. The path and the reason are carried along as plain
    // arguments, so "Permission denied" stays English inside the Chinese sentence below, while the
    // words around it and the colon follow the locale.
    const QString written = LanguageText::message("project_file_cannot_write", {path, "Permission denied"});
    EXPECT_EQ(LanguageText::translate(written, "en_US"), "Cannot write /home/user/Quorvane/project/Hall: Permission denied");
    EXPECT_EQ(LanguageText::translate(written, "zh_CN"),
              QString::fromUtf8("无法写入 /home/user/Quorvane/project/Hall：Permission denied"));
    // A message passed as an argument is translated too; a plain argument is not, even when it
    // reads like a key or holds placeholders and the message's own separators.
    const QString reason = LanguageText::message("file_name_reserved", {"NUL"});
    // The argument is itself a message, so translation works from the inside out. NUL fills the
    // reserved-name text, and that sentence then fills the project-name text, both in the same
    // locale. If the inner part were taken as plain text, its raw form would appear after the
    // colon.
    const QString invalid = LanguageText::message("project_file_name_invalid", {reason});
    EXPECT_EQ(LanguageText::translate(invalid, "en_US"), "Invalid project name: The name \"NUL\" is reserved by the system.");
    EXPECT_EQ(LanguageText::translate(invalid, "zh_CN"), QString::fromUtf8("项目名称不可用：名称“NUL”是系统保留的名称。"));
    // Starts with the name of a real key, holds a placeholder and contains two control characters,
    // and still has to come out untouched. The blank before "end" also closes the last hex escape;
    // without it the letter e would be read as one more hex digit.
    const QString odd = QStringLiteral("main_welcome %2 \x1F\x1B end");
    // The second argument is b, so filling in the arguments one after the other could replace the
    // %2 inside the first one with b. The expected text keeps that %2 and shows b only at the end.
    EXPECT_EQ(LanguageText::translate(LanguageText::message("edit_project_copy_failed", {odd, "b"}), "en_US"),
              "Cannot copy " + odd + " to b");
}

// isTableText() is stricter than isKey(): the text must come from the tables and must also leave
// no placeholder open. A bare key whose text needs arguments is therefore refused, although
// translate() would find it.
TEST(TextMessages, TableTextsAreKeysOfBothTablesWithEveryPlaceholderFilled)
{
    // The text is a QString here and not a character pointer, because most rows hold the result of
    // message().
    struct Case {
        QString text;
        bool fromTables;
    };
    // The number of arguments has to match exactly. project_file_cannot_write takes two, so one or
    // three are refused, and main_welcome takes none, so an empty list is accepted. Nested
    // messages are checked as well: an unknown key inside project_file_name_invalid spoils the
    // whole text, while the plain argument "plain reason" does not, since ordinary arguments need
    // not be keys.
    const Case cases[] = {
        {"main_welcome", true},
        {"Page1", false},
        {"", false},
        {"project_file_cannot_write", false}, // its placeholders would show
        {LanguageText::message("project_file_cannot_write", {"a", "b"}), true},
        {LanguageText::message("project_file_cannot_write", {"a"}), false},
        {LanguageText::message("project_file_cannot_write", {"a", "b", "c"}), false},
        {LanguageText::message("main_welcome", {}), true},
        {LanguageText::message("no_such_key", {"a"}), false},
        {LanguageText::message("project_file_name_invalid", {LanguageText::message("file_name_dots", {".."})}), true},
        {LanguageText::message("project_file_name_invalid", {LanguageText::message("no_such_key", {})}), false},
        {LanguageText::message("project_file_name_invalid", {"plain reason"}), true},
    };
    for (const Case& c : cases) {
        // The trace shows the English wording, which is easier to read than a packed message. It
        // is built for the refused rows too, so english() also has to cope with an unknown key and
        // with a wrong number of arguments.
        SCOPED_TRACE(LanguageText::english(c.text).toStdString());
        EXPECT_EQ(LanguageText::isTableText(c.text), c.fromTables);
    }
}
