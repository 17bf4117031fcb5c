#include "app/mdfe/ManifestoAutorizado.h"

#include <algorithm>
#include <iterator>

#include <QObject>

#include "app/base/ExclusaoRegistro.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/RespostaSefazNaoGravada.h"
#include "app/base/TextoQt.h"
#include "app/dados/BancoEmpresa.h"
#include "app/dados/module.h"
#include "app/mdfe/ManifestoNoServidor.h"
#include "fiscal/dfe/RespostaGuardada.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetValores.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The authority's answer kept in the processed file of the key (or under the name it is set aside as): its protocol
// when it authorized the manifest.
std::optional<std::string> ProtocoloDoArquivo(const std::string& PastaMdfe, const std::string& Chave,
                                              TpcnTipoAmbiente Ambiente) {
    const std::optional<TRespostaGuardada> registro =
        RespostaGuardadaSobONome(CaminhoComBarra(PastaMdfe) + Chave + "-mdfe.xml", {Chave, Ambiente});
    if (!registro) return std::nullopt;
    return registro->nProt;
}

// The manifest a child row belongs to: the one it is stored under and, when an edit moves it, the one it goes to.
void ExigirDaLinha(Tfrmmodule& Modulo, TDataSet& Filha, const char* Vinculo, TpcnTipoAmbiente Ambiente) {
    const std::string gravado = Filha.ValorGravado(Vinculo).toString().toStdString();
    const std::string digitado = Filha.FieldByName(Vinculo).AsString();
    ExigirConteudoAlteravel(Modulo, gravado, Ambiente);
    if (digitado != gravado) ExigirConteudoAlteravel(Modulo, digitado, Ambiente);
}

// The columns of the manifest row that record what the authority answered, written by the issue and the events.
constexpr const char* ColunasDaSituacao[] = {"chave_acesso", "protocolo", "enviado",
                                             "encerrado",    "cancelado", "status"};

// A write of the manifest row that changes what the manifest declares: a delete, or an edit of any other column.
bool MudaODeclarado(TDataSet& Mdfe) {
    if (Mdfe.State() != TDataSetState::dsEdit) return true;
    for (const TFieldDef& f : Mdfe.FieldDefs()) {
        if (std::ranges::find(ColunasDaSituacao, f.Nome) != std::end(ColunasDaSituacao)) continue;
        if (!ValoresIguais(Mdfe.FieldByName(f.Nome).Value(), Mdfe.ValorGravado(f.Nome))) return true;
    }
    return false;
}

}  // namespace

std::optional<TSituacaoManifesto> TravarSituacaoManifesto(TConexaoBanco& Conexao, const std::string& Numero) {
    const auto linhas = Conexao.Consultar(
        "SELECT `enviado`, `encerrado`, `cancelado`, `chave_acesso`, `protocolo` FROM `mdfe` WHERE `nummdfe` = ? "
        "FOR UPDATE",
        {Q(Numero)});
    if (linhas.empty()) return std::nullopt;
    const auto& l = linhas[0];
    return TSituacaoManifesto{l[0].toInt() == 1, l[1].toInt() == 1, l[2].toInt() == 1,
                              Trim(l[3].toString().toStdString()), Trim(l[4].toString().toStdString())};
}

std::optional<std::string> AutorizacaoGuardada(Tfrmmodule& Modulo, const TSituacaoManifesto& Situacao,
                                               TpcnTipoAmbiente Ambiente) {
    // Only a key of 44 digits names a file of the folder.
    if (Situacao.Enviado || Situacao.Chave.size() != 44 || SomenteDigitos(Situacao.Chave) != Situacao.Chave)
        return std::nullopt;
    std::string pasta;
    try {
        pasta = PastasEmpresa(BancoDaEmpresa(Modulo.DataSet("tblempresa"))).MDFe;
    } catch (const ENomeEmpresaInvalido&) {
        return std::nullopt;  // a company without a folder of its own keeps no file
    }
    return ProtocoloDoArquivo(pasta, Situacao.Chave, Ambiente);
}

std::string TextoAutorizacaoGuardada(const std::string& Numero, const std::string& Protocolo) {
    return TextoRespostaNaoGravada("O MDF-e " + Numero + " foi autorizado pela SEFAZ", Protocolo, "Gerar MDFe") +
           " Até lá, o MDF-e não pode ser alterado nem excluído.";
}

void ExigirConteudoAlteravel(Tfrmmodule& Modulo, const std::string& Numero, TpcnTipoAmbiente Ambiente) {
    const std::optional<TSituacaoManifesto> s = TravarSituacaoManifesto(Modulo.zconection_talvi, Numero);
    if (!s || s->Encerrado || s->Cancelado) return;
    if (s->Enviado)
        throw EGravacaoRecusada("O MDF-e " + Numero + " foi autorizado pela SEFAZ" + TextoProtocolo(s->Protocolo) +
                                " e não está encerrado nem cancelado: os seus documentos, veículos e condutores não "
                                "podem ser incluídos, alterados nem excluídos. Nada foi gravado.");
    if (const std::optional<std::string> guardada = AutorizacaoGuardada(Modulo, *s, Ambiente))
        throw EGravacaoRecusada(TextoAutorizacaoGuardada(Numero, *guardada));
}

void TravarConteudoPeloManifesto(QObject& Dono, Tfrmmodule& Modulo, std::function<TpcnTipoAmbiente()> Ambiente) {
    TDataSet& mdfe = Modulo.DataSet("tblmdfe");
    mdfe.SetTravaDaLinha([&Modulo, &mdfe, Ambiente](bool Escrita) {
        if (Escrita && mdfe.State() != TDataSetState::dsInsert && MudaODeclarado(mdfe))
            ExigirConteudoAlteravel(Modulo, mdfe.ValorGravado("nummdfe").toString().toStdString(), Ambiente());
    });
    for (const TTabelaFilha& f : FilhasManifesto) {
        TDataSet& filha = Modulo.DataSet(f.DataSet);
        filha.SetTravaDaLinha([&Modulo, &filha, vinculo = f.Vinculo, Ambiente](bool Escrita) {
            if (Escrita) ExigirDaLinha(Modulo, filha, vinculo, Ambiente());
        });
    }
    QObject::connect(&Dono, &QObject::destroyed, [&Modulo] {
        Modulo.DataSet("tblmdfe").SetTravaDaLinha({});
        for (const TTabelaFilha& f : FilhasManifesto) Modulo.DataSet(f.DataSet).SetTravaDaLinha({});
    });
}
