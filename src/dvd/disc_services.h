// The system's services as opening and converting a disc needs them: the volume of an .iso image
// or of a drive's device is asked of the image or device itself (its own label, as a disc in a
// drive has), not of the folder around it. The command line and the window share it, so both
// name the files of an image alike and both pass the disc check before converting.
#pragma once

#include "platform/system_services.h"

namespace dvd {

platform::SystemServices& disc_services();

}  // namespace dvd
