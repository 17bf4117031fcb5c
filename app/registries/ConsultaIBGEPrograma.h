#pragma once

// Registers the program's municipality lookup with the fiscal foundation (fiscal/xml/ConsultaIBGE.h): a
// localities lookup made on first use, with the host under "IBGE" in the main window's settings file (section
// "Enderecos", read at every search) and the CT-e component's extra authorities of that moment.
void RegistrarConsultaIBGEPrograma();
