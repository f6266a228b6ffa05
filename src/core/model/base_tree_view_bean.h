#pragma once
#include <memory>
#include <vector>

namespace model {

// Base of the items of the generic tree view. The two flags are view state only, never stored.
template <class Item>
class BaseTreeViewBean {
public:
    using ItemPtr = std::shared_ptr<Item>;

    BaseTreeViewBean() = default;
    explicit BaseTreeViewBean(std::vector<ItemPtr> children) : children(std::move(children)) {}

    std::vector<ItemPtr> children;
    bool isExpanded = true;
    bool isSelected = false;
};

} // namespace model
