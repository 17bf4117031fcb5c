#pragma once

// The INI exchange rows of the groups the CT-e and MDF-e texts write alike: the parties allowed to download the
// XML (written [autXML01] ..., read with two digits, else three; the list ends at a missing, "FIM" or empty
// CNPJCPF) and the technical responsible ([infRespTec], whose CSRT the texts do not carry).

#include "fiscal/xml/pcnGruposComuns.h"
#include "platform/ini/IniCampos.h"
#include "platform/ini/IniListas.h"

ini::TLista<TautXMLCollectionItem> ListaAutXMLIni();
ini::TCampos<TinfRespTec> CamposInfRespTecIni();
