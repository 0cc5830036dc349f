// dorvane: the desktop program. `dorvane [DVD folder]` opens that disc at start.
#include "app/converter_app.h"

int main(int argc, char** argv) {
  app::CConverterApp application(argc, argv);
  return application.Run();
}
