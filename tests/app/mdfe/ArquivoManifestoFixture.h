#pragma once

#include <string>
#include <vector>

// An authorized manifest's file (mdfeProc) of the company of MontarManifesto, as the authority's portal gives it:
// a carrier's road manifest loaded in MG (BELO HORIZONTE), route RJ, unloaded in SP, signed with the test
// certificate (unless Id is given), its protocol carrying the signature's digest.
struct TArquivoManifesto {
    int Numero = 5;
    std::string Id;  // empty: "MDFe" + Chave()
    std::string Protocolo = "931000000000777";
    std::string VCarga = "1234.56", QCarga = "1500.5000";
    // Per unloading city: its name and the keys of its CT-e.
    std::vector<std::pair<std::string, std::vector<std::string>>> Descargas;

    // The manifest's key for its number.
    std::string Chave() const;
    std::string Xml() const;
    // Writes Xml() to Arquivo, the folders made.
    void Gravar(const std::string& Arquivo) const;
};

// The manifest key of the company for a manifest number.
std::string ChaveMdfe(int Numero);
