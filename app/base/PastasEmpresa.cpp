#include "app/base/PastasEmpresa.h"

#include <algorithm>

#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Pastas.h"

namespace {

bool Controle(unsigned char C) { return C < 0x20 || C == 0x7F; }

}  // namespace

void ValidarNomeEmpresa(const std::string& Nome) {
    const auto recusar = [&](const std::string& Motivo) {
        throw ENomeEmpresaInvalido("O nome da empresa \"" + Nome + "\" não pode ser usado como pasta: " + Motivo +
                                   ". Corrija o nome no cadastro de empresas.");
    };
    if (Nome.empty()) recusar("o nome está vazio");
    if (Nome.find_first_of("/\\") != std::string::npos) recusar("contém \"/\" ou \"\\\"");
    if (Nome.find("..") != std::string::npos) recusar("contém \"..\"");
    if (Nome.front() == '.') recusar("começa com ponto");
    if (std::any_of(Nome.begin(), Nome.end(), [](char c) { return Controle(static_cast<unsigned char>(c)); }))
        recusar("contém caractere de controle");
}

TPastasEmpresa PastasEmpresa(const std::string& Nome) {
    ValidarNomeEmpresa(Nome);
    const std::string instalacao = CaminhoComBarra(PastaInstalacao());
    TPastasEmpresa p;
    p.Empresa = instalacao + Nome + "/";
    p.CTe = p.Empresa + "CTE";
    p.Eventos = p.CTe + "/EVENTOS";
    p.Inu = p.CTe + "/INU";
    p.Cancelamento = p.CTe + "/CANCELAMENTO";
    p.ComprovanteEntrega = p.CTe + "/COMPROVANTEENTREGA";
    p.XmlNFe = p.CTe + "/XMLNFE";
    p.CCeCTe = p.CTe + "/CCE";
    p.CCe = p.Empresa + "CCE";
    p.DACTE = p.CTe + "/";
    p.Schemas = instalacao + "Schemas";
    return p;
}
