#pragma once
// A record's JSON tree form (toJson/fromJson), walked from its description: the keys in writer
// order, each value of its field's kind; read with the strict field reader, so a value of another
// kind fails the record, a missing or null key gives the field's missing value.
#include "core/model/json_utils.h"
#include "core/model/record_budget.h"
#include "core/model/record_fields.h"

namespace model::json {

template <class R>
Json toTree(const R& record);

// A record read: a shared pointer (null: none) for records held by one, otherwise an optional.
template <class R>
using Made = decltype(fields::Fields<R>::blank());
template <class R>
using ReadResult = std::conditional_t<fields::isShared<Made<R>>, Made<R>, std::optional<R>>;

// None when any field has the wrong kind, the records nest deeper than kMaxNesting or the lists
// hold more records than the caps of `budget` (the standard caps when none is given). Ids read are
// marked as used at once.
template <class R>
ReadResult<R> fromTree(const Json& j, int depth = 0, RecordBudget* budget = nullptr);

namespace treeDetail {

template <class T>
Json value(const T& v)
{
    if constexpr (std::is_same_v<T, double>)
        return real(v);
    else if constexpr (std::is_same_v<T, QString>)
        return str(v);
    else if constexpr (fields::isOptional<T>)
        return v ? Json(codeOf(*v)) : Json(nullptr);
    else if constexpr (std::is_enum_v<T>)
        return Json(codeOf(v));
    else if constexpr (fields::ListOf<T>::value) {
        Json list = Json::array();
        for (const auto& item : v) {
            if constexpr (fields::isShared<typename fields::ListOf<T>::Item>)
                list.push_back(toTree(*item));
            else
                list.push_back(toTree(item));
        }
        return list;
    } else if constexpr (std::is_class_v<T>)
        return toTree(v);
    else
        return Json(v);
}

template <class R, size_t I>
void read(Reader& r, R& record, int childDepth, RecordBudget& budget)
{
    using fields::Kind;
    constexpr auto& f = fields::at<R, I>;
    using T = fields::MemberType<R, I>;
    T& dst = record.*(f.member);
    if constexpr (f.kind == Kind::integer)
        dst = r.integer(f.key, f.missingNumber);
    else if constexpr (f.kind == Kind::int32)
        dst = r.int32(f.key, static_cast<int>(f.missingNumber));
    else if constexpr (f.kind == Kind::real)
        dst = r.real(f.key, static_cast<double>(f.missingNumber));
    else if constexpr (f.kind == Kind::colour)
        dst = r.colour(f.key, static_cast<quint32>(f.missingNumber));
    else if constexpr (f.kind == Kind::flag)
        dst = r.flag(f.key, f.missingNumber != 0);
    else if constexpr (f.kind == Kind::text)
        dst = r.text(f.key, f.missing());
    else if constexpr (f.kind == Kind::code) {
        // Null and a missing key both mean "none" (or the missing kind); every number is a code.
        const std::optional<qint64> code = r.kindCode(f.key);
        if constexpr (fields::isOptional<T>)
            dst = code ? T(fromCode<typename T::value_type>(*code)) : std::nullopt;
        else
            dst = fromCode<T>(code.value_or(f.missingNumber));
    } else if constexpr (f.kind == Kind::list) {
        using Item = typename fields::ListOf<T>::Item;
        using Record = fields::ItemRecord<T>;
        dst = r.list<Item>(f.key, [childDepth, &budget](const Json& c) {
            return budget.take(fields::Fields<Record>::counted) ? fromTree<Record>(c, childDepth, &budget)
                                                                 : ReadResult<Record>();
        });
    } else if constexpr (f.kind == Kind::record) {
        if (const Json* object = r.object(f.key)) {
            auto read = fromTree<T>(*object, childDepth, &budget);
            if (read)
                dst = std::move(*read);
            else
                r.fail();
        } else {
            dst = T();
        }
    }
}

} // namespace treeDetail

template <class R>
Json toTree(const R& record)
{
    Json j = Json::object();
    fields::forEach<R>([&](auto i) {
        constexpr auto& f = fields::at<R, i>;
        if constexpr (f.is(fields::stored))
            j[f.key] = treeDetail::value(record.*(f.member));
    });
    return j;
}

template <class R>
ReadResult<R> fromTree(const Json& j, int depth, RecordBudget* budget)
{
    using Table = fields::Fields<R>;
    if (Table::nests && depth > kMaxNesting)
        return {};
    RecordBudget standard;
    RecordBudget& counted = budget ? *budget : standard;
    Reader r(j);
    auto made = Table::blank();
    R* record;
    if constexpr (fields::isShared<decltype(made)>)
        record = made.get();
    else
        record = &made;
    const int childDepth = Table::nests ? depth + 1 : 0;
    fields::forEach<R>([&](auto i) {
        if constexpr (fields::at<R, i>.is(fields::stored))
            treeDetail::read<R, i>(r, *record, childDepth, counted);
    });
    if (!r.ok())
        return {};
    fields::ReadIds ids;
    Table::afterRead(*record, ids);
    return ReadResult<R>(std::move(made));
}

} // namespace model::json
