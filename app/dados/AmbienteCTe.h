#pragma once

#include <optional>

#include <QVariant>

#include "fiscal/xml/pcnConversao.h"

class TConexaoBanco;

// The environment of a CT-e as the tables keep it: tpAmb as the document writes it, 1 production, 2 homologation.
// A CT-e record keeps the environment its authorization was given in (notassai.tpamb), written with the authorization
// by every road that records one; records authorized before the column was kept hold none.

QVariant CodigoAmbiente(TpcnTipoAmbiente Ambiente);
// None for NULL or any other code.
std::optional<TpcnTipoAmbiente> AmbienteDoCodigo(const QVariant& Codigo);

// The environment the authorization of the record Registro (notassai.INDEX) was given in, as the server holds it;
// none when the record keeps none or is gone.
std::optional<TpcnTipoAmbiente> AmbienteDaAutorizacaoCTe(TConexaoBanco& Conexao, const QVariant& Registro);
