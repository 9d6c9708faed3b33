/*
 * Drives a data-control manager of either protocol through raw wl_proxy calls with shared opcodes,
 * so one code path serves both. The constructor gets a device for the seat and listens on it.
 * Offer creates a source, lists its MIME types, makes it the seat's clipboard or primary selection
 * and keeps it in one slot per selection. The compositor's send and cancelled events reach the
 * source's handlers; cancelled then frees the source, and finished ends the device and all its
 * sources.
 */
#include "data_control.h"

#include <unistd.h>
#include <wayland-client.h>
#include <cstdint>

#include "ext-data-control-v1-client-protocol.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"

namespace {

// The opcodes both protocols share; checked against the code generated for each.
constexpr std::uint32_t kCreateDataSource = EXT_DATA_CONTROL_MANAGER_V1_CREATE_DATA_SOURCE;
constexpr std::uint32_t kGetDataDevice = EXT_DATA_CONTROL_MANAGER_V1_GET_DATA_DEVICE;
constexpr std::uint32_t kSetSelection = EXT_DATA_CONTROL_DEVICE_V1_SET_SELECTION;
constexpr std::uint32_t kDeviceDestroy = EXT_DATA_CONTROL_DEVICE_V1_DESTROY;
constexpr std::uint32_t kSetPrimarySelection = EXT_DATA_CONTROL_DEVICE_V1_SET_PRIMARY_SELECTION;
constexpr std::uint32_t kSourceOffer = EXT_DATA_CONTROL_SOURCE_V1_OFFER;
constexpr std::uint32_t kSourceDestroy = EXT_DATA_CONTROL_SOURCE_V1_DESTROY;
constexpr std::uint32_t kOfferDestroy = EXT_DATA_CONTROL_OFFER_V1_DESTROY;
static_assert(kCreateDataSource == ZWLR_DATA_CONTROL_MANAGER_V1_CREATE_DATA_SOURCE &&
              kGetDataDevice == ZWLR_DATA_CONTROL_MANAGER_V1_GET_DATA_DEVICE &&
              kSetSelection == ZWLR_DATA_CONTROL_DEVICE_V1_SET_SELECTION &&
              kDeviceDestroy == ZWLR_DATA_CONTROL_DEVICE_V1_DESTROY &&
              kSetPrimarySelection == ZWLR_DATA_CONTROL_DEVICE_V1_SET_PRIMARY_SELECTION &&
              kSourceOffer == ZWLR_DATA_CONTROL_SOURCE_V1_OFFER &&
              kSourceDestroy == ZWLR_DATA_CONTROL_SOURCE_V1_DESTROY &&
              kOfferDestroy == ZWLR_DATA_CONTROL_OFFER_V1_DESTROY);

// The events, in the order both protocols number them.
struct SourceListener {
    void (*send)(void* data, wl_proxy* source, const char* mimeType, std::int32_t fd);
    void (*cancelled)(void* data, wl_proxy* source);
};
struct DeviceListener {
    void (*dataOffer)(void* data, wl_proxy* device, wl_proxy* offer);
    void (*selection)(void* data, wl_proxy* device, wl_proxy* offer);
    void (*finished)(void* data, wl_proxy* device);
    void (*primarySelection)(void* data, wl_proxy* device, wl_proxy* offer);
};
// Equal sizes let one of these structs be passed as the listener of either protocol's generated
// interface.
static_assert(sizeof(SourceListener) == sizeof(ext_data_control_source_v1_listener) &&
              sizeof(SourceListener) == sizeof(zwlr_data_control_source_v1_listener) &&
              sizeof(DeviceListener) == sizeof(ext_data_control_device_v1_listener) &&
              sizeof(DeviceListener) == sizeof(zwlr_data_control_device_v1_listener));

// Sends the destructor request with the destroy flag, which also frees the proxy, so it must not
// be used afterwards.
void Destroy(wl_proxy* proxy, std::uint32_t destructor) {
    wl_proxy_marshal_flags(proxy, destructor, nullptr, wl_proxy_get_version(proxy),
                           WL_MARSHAL_FLAG_DESTROY);
}

// libwayland takes a listener as an array of function pointers, so each listener struct above is
// passed as one.
void AddListener(wl_proxy* proxy, const void* listener, void* data) {
    wl_proxy_add_listener(proxy, reinterpret_cast<void (**)(void)>(const_cast<void*>(listener)),
                          data);
}

// Other programs' offers are never read here: each is let go as soon as it is announced.
void DropOffer(void*, wl_proxy*, wl_proxy* offer) {
    // A null offer means the selection was cleared, so there is nothing to destroy.
    if (offer != nullptr) Destroy(offer, kOfferDestroy);
}

}  // namespace

// One source on offer: it owns its proxy and destroys it when freed, and it lives in the slot of
// its selection in the owner's sources_.
struct DataControlDevice::Source {
    DataControlDevice* owner;
    Selection selection;
    wl_proxy* proxy;
    SourceHandlers handlers;

    ~Source() { Destroy(proxy, kSourceDestroy); }

    static void Send(void* data, wl_proxy*, const char* mimeType, std::int32_t fd) {
        auto* self = static_cast<Source*>(data);
        if (self->handlers.send) {
            self->handlers.send(mimeType, fd);
        } else {
            // With no send handler the descriptor is closed here, so the reading client gets end
            // of file and the descriptor does not stay open.
            close(fd);
        }
    }
    static void Cancelled(void* data, wl_proxy*) {
        auto* self = static_cast<Source*>(data);
        if (self->handlers.cancelled) self->handlers.cancelled();
        // DropSource may free this very Source, so nothing reads self after it.
        self->owner->DropSource(self);
    }
};

namespace {

struct Interfaces {
    const wl_interface* device;
    const wl_interface* source;
};

// Any protocol but Ext maps to the wlr interfaces; with None the constructor stops before the
// device interface is used.
Interfaces InterfacesOf(WaylandSessionOffers::DataControl protocol) {
    if (protocol == WaylandSessionOffers::DataControl::Ext) {
        return {&ext_data_control_device_v1_interface, &ext_data_control_source_v1_interface};
    }
    return {&zwlr_data_control_device_v1_interface, &zwlr_data_control_source_v1_interface};
}

}  // namespace

DataControlDevice::DataControlDevice(wl_proxy* manager, WaylandSessionOffers::DataControl protocol,
                                     wl_seat* seat)
    : manager_(manager), sourceInterface_(InterfacesOf(protocol).source) {
    // Without a manager, a seat or a protocol the device stays null, so Usable and HasPrimary
    // report false and Offer does nothing.
    if (manager == nullptr || seat == nullptr ||
        protocol == WaylandSessionOffers::DataControl::None) {
        return;
    }
    // The null argument is the slot for the new device id, which libwayland fills in.
    device_ = wl_proxy_marshal_flags(manager, kGetDataDevice, InterfacesOf(protocol).device,
                                     wl_proxy_get_version(manager), 0, nullptr, seat);
    // wlr-data-control has the primary selection from version 2 on; ext from its first.
    primary_ =
        protocol == WaylandSessionOffers::DataControl::Ext || wl_proxy_get_version(device_) >= 2;
    // The slots follow the event order: data_offer does nothing, selection and primary_selection
    // destroy the offer they name, and finished ends the device.
    static const DeviceListener kDeviceListener = {
        [](void*, wl_proxy*, wl_proxy*) {}, &DropOffer,
        [](void* data, wl_proxy*) { static_cast<DataControlDevice*>(data)->Finished(); },
        &DropOffer};
    AddListener(device_, &kDeviceListener, this);
}

DataControlDevice::~DataControlDevice() {
    // Sources go before the device, and a device already ended by Finished is not destroyed twice.
    for (auto& source : sources_) source.reset();
    if (device_ != nullptr) Destroy(device_, kDeviceDestroy);
}

void DataControlDevice::Finished() {
    for (auto& source : sources_) source.reset();
    // The device pointer is cleared so that Offer, Usable and the destructor know it is gone.
    Destroy(device_, kDeviceDestroy);
    device_ = nullptr;
}

void DataControlDevice::Offer(Selection selection, const std::vector<std::string>& mimeTypes,
                              SourceHandlers handlers) {
    if (device_ == nullptr || (selection == Selection::Primary && !primary_)) return;
    const std::uint32_t version = wl_proxy_get_version(manager_);
    auto source = std::make_unique<Source>();
    source->owner = this;
    source->selection = selection;
    source->handlers = std::move(handlers);
    source->proxy =
        wl_proxy_marshal_flags(manager_, kCreateDataSource, sourceInterface_, version, 0, nullptr);
    static const SourceListener kSourceListener = {&Source::Send, &Source::Cancelled};
    AddListener(source->proxy, &kSourceListener, source.get());
    for (const std::string& type : mimeTypes) {
        wl_proxy_marshal_flags(source->proxy, kSourceOffer, nullptr, version, 0, type.c_str());
    }
    wl_proxy_marshal_flags(device_,
                           selection == Selection::Primary ? kSetPrimarySelection : kSetSelection,
                           nullptr, wl_proxy_get_version(device_), 0, source->proxy);
    // The previous source goes only now: dropping it first would empty the selection between.
    sources_[static_cast<int>(selection)] = std::move(source);
}

void DataControlDevice::DropSource(const Source* source) {
    // Resets only when the slot still holds this same source, so a newer source for that selection
    // is kept.
    std::unique_ptr<Source>& slot = sources_[static_cast<int>(source->selection)];
    if (slot.get() == source) slot.reset();
}
