#pragma once

#include <string>
#include <vector>

#include "MesaMdfeFixture.h"

// The desk of MesaMdfe with a manifest "1" ready to be issued: the company of the test certificate (CNPJ
// 12345678000195, MG) with its address, a vehicle, a loading city, the route MG-SP (and an empty route row, as
// "Gravar" leaves one), two unloading cities of SP ("CAMPINAS" and "SANTA BARBARA D'OESTE") and one sent CT-e
// line for each, with an endorsement.
class MontarManifesto : public MesaMdfe {
protected:
    static constexpr const char* Cnpj = "12345678000195";

    MontarManifesto();

    // The issuer kind of the manifest, "Transportadora" or "TranspCargaPropria".
    void Preparar(const std::string& TipoEmitente = "Transportadora");
    // One more document line unloaded at Cidade, SP; its key carries Numero.
    void Linha(int Numero, const std::string& Cidade, const std::string& Averbacao);
    void Empresa(const std::string& Coluna, const std::string& Valor);
    // Runs an update on the company's database.
    void Atualizar(const std::string& Sql);
    // The desk read again on manifest 1 with the first unloading city chosen.
    void Escolher();

    // The access key of a CT-e of the company numbered Numero.
    static std::string ChaveCTe(int Numero);

    std::vector<std::string> chaves_;
};
