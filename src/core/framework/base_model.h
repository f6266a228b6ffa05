#pragma once
#include <QPointer>
#include <QObject>
#include <memory>

namespace net {
class DeviceDiscoverer;
class TcpClient;
}

namespace framework {

// Base of every screen model: the state every screen carries besides its own.
class BaseModel {
public:
    BaseModel();
    virtual ~BaseModel();
    BaseModel(const BaseModel&) = delete;
    BaseModel& operator=(const BaseModel&) = delete;

    // Made together with the model; making it opens no socket. It numbers its requests from the
    // window's counter once the model's logic is registered in a window.
    std::shared_ptr<net::DeviceDiscoverer> deviceDiscoverer;
    // The client of the host a command-library screen talks to; empty until such a screen sets it
    // (through BaseLogic::setTcpClient, which gives it the window's counter).
    std::shared_ptr<net::TcpClient> tcpClient;
    // The open spinner while one is shown (set when it has been built, cleared by hideLoading).
    QPointer<QObject> loadingContext;

    // Spinner bookkeeping of BaseLogic: a spinner asked for but not built yet, and a hideLoading
    // that came before it was built (the spinner then closes as soon as it exists).
    bool loadingRequested = false;
    bool loadingCloseRequested = false;
};

} // namespace framework
