/*
 * Finds authorized CT-e documents in the company's folder and hands back their protocol, path or
 * parsed content. Each lookup goes through RespostaGuardadaSobONome, which is given the expected
 * key and environment. A caller with only a record has its candidate keys rebuilt from number,
 * series, issue date and company; a caller with a key has it reduced to a plain file name first.
 * Nothing here writes to disk or to the database, and a document not found is an ordinary empty
 * result.
 */
#include "app/base/AutorizacaoGuardadaCTe.h"

#include <exception>
#include <memory>
#include <set>

#include <QDate>

#include "app/base/ListasArquivos.h"
#include "app/base/PastasEmpresa.h"
#include "app/dados/BancoEmpresa.h"
#include "app/dados/module.h"
#include "fiscal/cte/pcteCTeR.h"
#include "fiscal/dfe/RespostaGuardada.h"
#include "fiscal/dfe/XmlExterno.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/pcnConversao.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Decimal.h"

namespace {

constexpr int ModeloCTe = 57;

// The key digits of every emission form a CT-e may be issued under.
std::set<int> DigitosEmissao() {
    std::set<int> digitos;
    // Forms whose digit is 0 are left out, and the set merges forms that share a digit, so no key
    // is tried twice.
    for (int forma = teNormal; forma <= teOffLine; ++forma)
        if (const int digito = DigitoTipoEmissao(static_cast<TpcnTipoEmissao>(forma)); digito != 0)
            digitos.insert(digito);
    return digitos;
}

std::optional<int> Inteiro(const QVariant& Valor) {
    int32_t numero = 0;
    // Null and text that is no integer both give nullopt, which keeps them apart from a real zero.
    if (Valor.isNull() || !TentarTextoParaInteiro(Valor.toString().trimmed().toStdString(), numero))
        return std::nullopt;
    return numero;
}

}  // namespace

std::optional<TRespostaGuardada> AutorizacaoGuardadaCTe(const std::string& Arquivo, const std::string& Chave,
                                                        TpcnTipoAmbiente Ambiente) {
    return RespostaGuardadaSobONome(Arquivo, {Chave, Ambiente});
}

std::optional<TAutorizacaoGuardada> AutorizacaoGuardadaDoRegistro(Tfrmmodule& Modulo, const TRegistroChaveCTe& Registro,
                                                                  TpcnTipoAmbiente Ambiente) {
    TDataSet& empresa = Modulo.DataSet("tblempresa");
    const std::optional<int> numero = Inteiro(Registro.NotaFiscal), serie = Inteiro(Registro.Serie);
    const QDate emissao = Registro.DataEmissao.toDate();
    // The company row must be open and filled before its folder, CNPJ and state are read below;
    // number 0 is accepted, a negative one is not.
    if (!numero || !serie || *numero < 0 || !emissao.isValid() || !empresa.Active() || empresa.IsEmpty())
        return std::nullopt;
    const std::string pasta = PastasEmpresa(BancoDaEmpresa(empresa)).CTe + "/";
    const std::string cnpj = CNPJCPFLimpo(empresa.FieldByName("CNPJ").AsString());
    const int uf = SiglaUFToCUF(empresa.FieldByName("Estado").AsString());
    const TDateTime data = EncodeDate(emissao.year(), emissao.month(), emissao.day());
    // The record does not tell which emission form its key was issued under, so one key per digit
    // is tried and the first with a kept authorization wins. The numeric code comes from the
    // number itself, which is what lets the key be rebuilt.
    for (const int forma : DigitosEmissao()) {
        const std::string chave =
            MontarChaveAcesso(uf, data, cnpj, *serie, *numero, forma, CodigoNumericoDoNumero(*numero), ModeloCTe, -1);
        // The path returned is the one found, which can differ from the name built here when the
        // answer was set aside.
        if (auto guardada = AutorizacaoGuardadaCTe(pasta + chave + "-cte.xml", chave, Ambiente))
            return TAutorizacaoGuardada{chave, guardada->nProt, guardada->Arquivo};
    }
    return std::nullopt;
}

std::string ArquivoCTeAutorizado(const std::string& Pasta, const std::string& Chave, TpcnTipoAmbiente Ambiente) {
    const std::string nome = DigitosDaChaveParaNome(Chave);
    // A key that yields no usable file name ends here, before a path is built from it.
    if (nome.empty()) return {};
    const auto guardada = RespostaGuardadaSobONome(ArquivoNaPasta(Pasta, nome + "-cte.xml"), {nome, Ambiente});
    return guardada ? guardada->Arquivo : std::string();
}

bool ArquivosCTeNestaEstacao(Tfrmmodule& Modulo, const std::string& Chave, TpcnTipoAmbiente Ambiente) {
    TDataSet& empresa = Modulo.DataSet("tblempresa");
    if (!empresa.Active() || empresa.IsEmpty()) return false;
    return !ArquivoCTeAutorizado(PastasEmpresa(BancoDaEmpresa(empresa)).CTe, Chave, Ambiente).empty();
}

std::unique_ptr<cte::TCTe> CTeAutorizadoGuardado(const std::string& Pasta, const std::string& Chave,
                                                 const std::string& Protocolo) {
    const std::string nome = DigitosDaChaveParaNome(Chave);
    if (nome.empty()) return nullptr;
    // Production is looked up first, so its document wins when both environments keep one that
    // fits.
    for (const TpcnTipoAmbiente ambiente : {taProducao, taHomologacao}) {
        const auto guardada = RespostaGuardadaSobONome(ArquivoNaPasta(Pasta, nome + "-cte.xml"), {nome, ambiente});
        // A different protocol only rules out this environment's file; the loop goes on to the
        // next.
        if (!guardada || (!Protocolo.empty() && guardada->nProt != Protocolo)) continue;
        try {
            auto documento = std::make_unique<cte::TCTe>();
            cte::TCTeR leitor(*documento);
            leitor.Leitor.Arquivo = LerArquivoXMLExterno(guardada->Arquivo);
            leitor.LerXml();
            return documento;
        } catch (const std::exception&) {
            // A matching file that cannot be read ends the search, without trying the other
            // environment.
            return nullptr;
        }
    }
    return nullptr;
}

std::optional<std::set<std::string>> NFeDoCTeAutorizado(const std::string& Pasta, const std::string& Chave,
                                                        const std::string& Protocolo) {
    const std::unique_ptr<cte::TCTe> documento = CTeAutorizadoGuardado(Pasta, Chave, Protocolo);
    // Nullopt means no document could be read, while an empty set means the document lists no
    // NF-e; callers must keep the two apart.
    if (!documento) return std::nullopt;
    std::set<std::string> chaves;
    const cte::TInfNFeCollection& nfes = documento->infCTeNorm.infDoc.infNFe;
    for (int i = 0; i < nfes.Count(); ++i) chaves.insert(nfes.Items(i).chave);
    return chaves;
}
