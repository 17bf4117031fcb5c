#pragma once

// The INI exchange rows of the groups the CT-e and MDF-e texts write alike: the parties allowed to download the
// XML (written [autXML01] ..., read with two digits, else three; the list ends at a missing, "FIM" or empty
// CNPJCPF) and the technical responsible ([infRespTec], whose CSRT the texts do not carry).

#include "fiscal/xml/pcnGruposComuns.h"
#include "platform/ini/IniCampos.h"
#include "platform/ini/IniListas.h"

// The ranges of the access key's fields, of a status and of the event's fields that go into its Id as the texts
// read them: a value outside is refused with its key's name, never cut or signed into a key.
inline constexpr TFaixaInteira FaixaCodigoUF{0, 99};
inline constexpr TFaixaInteira FaixaCodigoOrgao{0, 99};
inline constexpr TFaixaInteira FaixaSequenciaEvento{0, 99};
inline constexpr TFaixaInteira FaixaSerie{0, 999};
inline constexpr TFaixaInteira FaixaNumeroDocumento{0, 999999999};
inline constexpr TFaixaInteira FaixaStatus{0, 999};

ini::TLista<TautXMLCollectionItem> ListaAutXMLIni();
ini::TCampos<TinfRespTec> CamposInfRespTecIni();
