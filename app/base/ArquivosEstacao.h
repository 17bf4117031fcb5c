#pragma once

#include <string>

#include "platform/ini/IniFiles.h"

// The workstation's three settings files in the installation folder ($TALVI_DIR): configcte.ini (connection,
// user, issuer kind), nota.ini (transfer folder, certificate date, regime and tax defaults) and Tipo.ini (finance
// switch). Every key lives in a section of its own name ("[zhost]" / "zhost=..."); names compare without regard
// to case. A missing file reads as empty values; writing creates it. Each write saves the file at once.

enum class TArquivoEstacao { ConfigCte, Nota, Tipo };

// The file's full name in the installation folder.
std::string CaminhoArquivoEstacao(TArquivoEstacao Arquivo);

// The keys of the files, one name in one place for every reader and writer.
namespace chave {
// configcte.ini
inline constexpr const char* zhost = "zhost";
inline constexpr const char* zport = "zport";
inline constexpr const char* zroot = "zroot";
inline constexpr const char* zsenha = "zsenha";
inline constexpr const char* zdatabase = "zdatabase";
inline constexpr const char* usuario = "usuario";
inline constexpr const char* tipoemissor = "tipoemissor";
inline constexpr const char* emailativo = "emailativo";
inline constexpr const char* xseg = "xseg";
inline constexpr const char* xProdPred = "xProdPred";      // the MDF-e's predominant product
inline constexpr const char* tpCargaPred = "tpCargaPred";  // its cargo kind, as the layout's code ("01")
// nota.ini
inline constexpr const char* CAMINHOTRANSFXML = "CAMINHOTRANSFXML";
inline constexpr const char* Transferirxml = "Transferirxml";
inline constexpr const char* DATACERTIFICADO = "DATACERTIFICADO";
inline constexpr const char* TIPONOTA = "TIPONOTA";
inline constexpr const char* ICMSREG = "ICMSREG";
inline constexpr const char* PISREG = "PISREG";
inline constexpr const char* CONFINSREG = "CONFINSREG";
inline constexpr const char* CODIPI = "CODIPI";
inline constexpr const char* codpis = "codpis";
inline constexpr const char* codcofins = "codcofins";
inline constexpr const char* FRETE = "FRETE";
inline constexpr const char* MARCA = "MARCA";
inline constexpr const char* codenqipi = "codenqipi";
inline constexpr const char* SERIE = "SERIE";
inline constexpr const char* NATOP = "NATOP";
inline constexpr const char* DADOSSIMPLES = "DADOSSIMPLES";
inline constexpr const char* DADOSPRESUMIDO = "DADOSPRESUMIDO";
// Tipo.ini
inline constexpr const char* FINANCEIRO = "FINANCEIRO";
}  // namespace chave

// One of the files, opened when constructed (read again on every construction, so a change made through
// another object is seen by the next one).
class TIniEstacao {
public:
    explicit TIniEstacao(TArquivoEstacao Arquivo) : ini_(CaminhoArquivoEstacao(Arquivo)) {}

    std::string Ler(const std::string& Chave, const std::string& Padrao = "") const {
        return ini_.ReadString(Chave, Chave, Padrao);
    }
    // Raises EInOutError when the file cannot be saved.
    void Gravar(const std::string& Chave, const std::string& Valor) { ini_.WriteString(Chave, Chave, Valor); }

private:
    TIniFile ini_;
};

// The transfer switch is on only for the exact text "SIM".
inline bool TransferenciaLigada(const std::string& Transferirxml) { return Transferirxml == "SIM"; }
