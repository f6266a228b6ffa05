/*
 * Builds the model's discoverer here, where the types its header only forward-declares are
 * complete.
 */
#include "core/framework/base_model.h"
#include "core/net/device_discoverer.h"
#include "core/net/tcp_client.h"

namespace framework {

BaseModel::BaseModel()
{
    deviceDiscoverer = std::make_shared<net::DeviceDiscoverer>();
}

BaseModel::~BaseModel() = default;

} // namespace framework
