#include "comm/PortIdentity.h"

#include <filesystem>

namespace zoptra {

std::string PortShortName(const PortIdentity& port) {
    return std::filesystem::path(port.path).filename().string();
}

std::string PortDescription(const PortIdentity& port) {
    switch (port.kind) {
        case PortKind::UsbAdapter: {
            std::string name = !port.product.empty() ? port.product : port.driver;
            if (name.empty())
                name = "USB serial adapter";
            return name + " (" + port.vendorId + ":" + port.productId + ")";
        }
        case PortKind::VirtualDisplay:
            return "virtual display " + (port.model.empty() ? std::string("?") : port.model);
        case PortKind::BuiltIn:
            break;
    }
    return "built-in serial port";
}

std::string PortLabel(const PortIdentity& port) {
    return PortShortName(port) + " \u2014 " + PortDescription(port);
}

const std::vector<PortIdentityField>& PortIdentityFields() {
    static const std::vector<PortIdentityField> fields = {
        {"driver", "driver", &PortIdentity::driver, true},
        {"vendor_id", "vendor id", &PortIdentity::vendorId, false},
        {"product_id", "product id", &PortIdentity::productId, false},
        {"manufacturer", "manufacturer", &PortIdentity::manufacturer, true},
        {"product", "product", &PortIdentity::product, true},
        {"serial", "serial number", &PortIdentity::serial, true},
        {"by_id", "by-id", &PortIdentity::byIdLink, true},
        {"model", "model", &PortIdentity::model, true},
        {"pty", "pty", &PortIdentity::terminal, true},
    };
    return fields;
}

std::vector<std::string> PortIdentityDetails(const PortIdentity& port) {
    std::vector<std::string> lines;
    for (const PortIdentityField& field : PortIdentityFields()) {
        const std::string& value = port.*field.member;
        if (field.inDetails && !value.empty())
            lines.push_back(std::string(field.label) + ": " + value);
    }
    return lines;
}

std::string PortKindName(PortKind kind) {
    switch (kind) {
        case PortKind::UsbAdapter:
            return "usb";
        case PortKind::VirtualDisplay:
            return "virtual";
        case PortKind::BuiltIn:
            break;
    }
    return "built-in";
}

}  // namespace zoptra
