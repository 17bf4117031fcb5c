/*
 * Turns a company name into the paths of its folders, by string work and with nothing created.
 * ValidarNomeEmpresa is the gate: both PastasEmpresa and PastaDocsEmpresa call it first, so a
 * refused name raises before a path is put together. The name then goes into the paths unchanged,
 * which is why its checks cover separators and dots as well as names already taken.
 */
#include "app/base/PastasEmpresa.h"

#include <algorithm>
#include <string_view>

#include "app/base/ListasArquivos.h"
#include "app/dados/BancosDoPrograma.h"
#include "platform/certstore/ROZuSegredo.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Pastas.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The parameter is unsigned so that the bytes of accented UTF-8 letters, 0x80 and above, do not
// turn negative and fall under 0x20.
bool Controle(unsigned char C) { return C < 0x20 || C == 0x7F; }

// What the installation folder holds beside the company folders: no company may take one of these names, nor
// that of a copy of the data template (dados0, dados1, ...).
constexpr const char* NomesDaInstalacao[] = {
    "Schemas",
    "mariadb",
    "certificados",
    "serviceNFE_install",
    TROZuSegredo::NomeArquivoChave,
    "configcte.ini",
    "nota.ini",
    "Tipo.ini",
    "registro.ini",
    "LOGO.jpg",
    "DOCS",
    "Integrador",
    "Logs",
    "pdf",
    "temp.xml",
    "NOTAPAR.ini",
    "LANCA.ini",
    "COMPROVANTENETREGA.jpg",
};
constexpr std::string_view ModeloDados = "dados";

bool NomeDaInstalacao(const std::string& Nome) {
    for (const char* reservado : NomesDaInstalacao)
        if (SameText(Nome, reservado)) return true;
    // "dados1" and "DADOS12" match, "dados1a" does not. The size test keeps plain "dados" from
    // matching here, since a search for a non-digit past its end finds none.
    const size_t n = ModeloDados.size();
    return Nome.size() > n && SameText(Nome.substr(0, n), std::string(ModeloDados)) &&
           Nome.find_first_not_of("0123456789", n) == std::string::npos;
}

// The name as a message may show it: read as the 8-bit code page when it is no UTF-8, cut when too long.
std::string NomeMostrado(const std::string& Nome) {
    const std::string texto = Utf8Valido(Nome) ? Nome : AnsiParaUtf8(Nome);
    return Utf8Length(texto) > TamanhoMaximoNomeEmpresa ? Utf8Prefixo(texto, TamanhoMaximoNomeEmpresa) + "..." : texto;
}

}  // namespace

void ValidarNomeEmpresa(const std::string& Nome) {
    // Throws each time it is called, so a check below runs only when those above it passed;
    // Nome.front() relies on the empty test.
    const auto recusar = [&](const std::string& Motivo) {
        throw ENomeEmpresaInvalido("O nome da empresa \"" + NomeMostrado(Nome) + "\" não pode ser usado como pasta: " +
                                   Motivo + ". Corrija o nome no cadastro de empresas.");
    };
    if (Nome.empty()) recusar("o nome está vazio");
    if (!Utf8Valido(Nome)) recusar("contém caracteres inválidos");
    // Counted in characters, not bytes: 60 times "ã" is 120 bytes and passes.
    if (Utf8Length(Nome) > TamanhoMaximoNomeEmpresa)
        recusar("tem mais de " + std::to_string(TamanhoMaximoNomeEmpresa) + " caracteres");
    if (NomeDaInstalacao(Nome)) recusar("é o nome de uma pasta ou arquivo da instalação");
    if (BancoReservado(Nome)) recusar("é o nome de um banco de dados do próprio servidor ou do programa");
    if (Nome.find_first_of("/\\") != std::string::npos) recusar("contém \"/\" ou \"\\\"");
    if (Nome.find("..") != std::string::npos) recusar("contém \"..\"");
    // A lone "." would otherwise give the installation folder itself as the company's.
    if (Nome.front() == '.') recusar("começa com ponto");
    if (std::any_of(Nome.begin(), Nome.end(), [](char c) { return Controle(static_cast<unsigned char>(c)); }))
        recusar("contém caractere de controle");
}

TPastasEmpresa PastasEmpresa(const std::string& Nome) {
    ValidarNomeEmpresa(Nome);
    const std::string instalacao = CaminhoComBarra(PastaInstalacao());
    TPastasEmpresa p;
    // With the installation at "/opt/x/" and the name "ACME", Empresa is "/opt/x/ACME/" and
    // Eventos "/opt/x/ACME/CTE/EVENTOS".
    p.Empresa = instalacao + Nome + "/";
    p.CTe = p.Empresa + "CTE";
    p.Eventos = p.CTe + "/EVENTOS";
    p.Inu = p.CTe + "/INU";
    p.Cancelamento = p.CTe + "/CANCELAMENTO";
    p.ComprovanteEntrega = p.CTe + "/COMPROVANTEENTREGA";
    p.XmlNFe = p.CTe + "/XMLNFE";
    p.CCeCTe = p.CTe + "/CCE";
    p.CCe = p.Empresa + "CCE";
    // The same folder as CTe, but with the closing "/".
    p.DACTE = p.CTe + "/";
    p.MDFe = p.Empresa + "MDFE";
    p.Schemas = instalacao + "Schemas";
    p.SchemasMDFe = p.Schemas + "/MDFe";
    p.SchemasNFe = p.Schemas + "/NFe";
    return p;
}

std::string PastaDocsEmpresa(const std::string& Nome) {
    ValidarNomeEmpresa(Nome);
    // Nome is appended with no separator, so the code relies on PastaNaPasta's result ending in
    // "/".
    return PastaNaPasta(CaminhoComBarra(PastaDoPrograma()), "DOCS") + Nome + "/";
}
