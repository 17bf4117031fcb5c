#include "app/base/GravacoesCTe.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include <QObject>

#include "app/base/ChaveDeUmRegistroCTe.h"
#include "app/base/DuplicatasCTe.h"
#include "app/base/FinanceiroCTe.h"
#include "app/base/InutilizadoDepoisDaLeitura.h"
#include "app/base/NumeroDoRegistroCTe.h"
#include "app/base/ParcelasCTe.h"
#include "app/base/RenumeracaoCTe.h"
#include "app/base/RespostaSefazNaoGravada.h"
#include "app/base/RotinasGerais.h"
#include "app/base/SituacaoCTe.h"
#include "app/base/TravasFinanceiro.h"
#include "app/dados/EnviosCTe.h"
#include "app/dados/module.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace {

// What the authorized document carries of the record, the amounts its values are made of, and the record's identity
// and the authority's answers, which only the program's own roads record.
constexpr const char* ColunasDocumento[] = {"INDEX",
                                            "NotaFiscal",
                                            "Serie",
                                            "OP4",
                                            "Saida",
                                            "Entrada",
                                            "Enviada",
                                            "Cancelada",
                                            "denegada",
                                            "Inutilizada",
                                            "Chave_acesso",
                                            "Protocolo",
                                            "Recibo",
                                            "HoraSaida",
                                            "Cfop",
                                            "NaturezaOp",
                                            "DataEmissao",
                                            "REPRES_PED",
                                            "Campo4",
                                            "FretePorConta",
                                            "Cnpj/Cpf",
                                            "InscEstadual",
                                            "RazaoSocial",
                                            "Fantasia",
                                            "Fone/Fax",
                                            "Endereco",
                                            "Num",
                                            "Bairro/Distrito",
                                            "Cep",
                                            "Codcidade",
                                            "Municipio",
                                            "Uf",
                                            "Codest",
                                            "OPCIONAL",
                                            "ValorTotalNOTA",
                                            "BaseCalcICMS",
                                            "ValorICMS",
                                            "ALIQICMS",
                                            "VL_NT",
                                            "PesoBruto",
                                            "Quantidade",
                                            "Campo2",
                                            "OutrasDespesas",
                                            "V25",
                                            "VT25",
                                            "VT18",
                                            "ValorTotalProdutos",
                                            "VALORPIS",
                                            "VALORCONFINS",
                                            "ValorTotalIPI",
                                            "PesoLiquido"};

// What a line of an authorized CT-e may still change: the recipient's phone and the manifest marks.
constexpr const char* ColunasLinhaForaDoDocumento[] = {"MED", "mdfeenviado", "incluidomdfe", "cteenviado"};

bool Entre(const std::string& Coluna, std::span<const char* const> Colunas) {
    return std::any_of(Colunas.begin(), Colunas.end(), [&](const char* c) { return SameText(Coluna, c); });
}

// A box as the clerk knows it: its caption, or the column for a dataset whose boxes have none.
std::string NomeDaCaixa(TDataSet& D, const std::string& Coluna) {
    const std::string* rotulo = D.Rotulo(Coluna);
    return "\"" + (rotulo ? *rotulo : Coluna) + "\"";
}

std::string ValorDigitado(TDataSet& D, const std::string& Coluna) {
    TField campo = D.FieldByName(Coluna);
    return campo.Def().Tipo == TTipoCampo::ftFloat ? DecimalParaTextoSistema(campo.AsFloat()) : campo.AsString();
}

bool ComRotulos(TDataSet& D) {
    return std::ranges::any_of(D.FieldDefs(), [&](const TFieldDef& Campo) { return D.Rotulo(Campo.Nome); });
}

// The typed fields of a dataset as the clerk knows them. Where the window captions its boxes and grid columns, only
// those: what a load or a derivation wrote into a column with no box is nothing the clerk typed.
std::vector<std::string> CaixasDigitadas(TDataSet& D, const std::string& Sufixo) {
    const bool soComRotulo = ComRotulos(D);
    std::vector<std::string> caixas;
    for (const std::string& coluna : D.CamposDigitados()) {
        if (soComRotulo && !D.Rotulo(coluna)) continue;
        caixas.push_back(NomeDaCaixa(D, coluna) + Sufixo + ": " + ValorDigitado(D, coluna));
    }
    return caixas;
}

std::string DaLinha(TDataSet& Itens) { return " da linha " + std::to_string(Itens.RecNo()); }

std::string Juntar(const std::vector<std::string>& Partes, const char* Separador) {
    std::string texto;
    for (const std::string& p : Partes) texto += (texto.empty() ? "" : Separador) + p;
    return texto;
}

std::string TextoEmEnvio(const std::string& Numero, const TEnvioCTe& Envio, const std::string& Estacao) {
    const std::string quem = Envio.Estacao == Estacao ? "por esta estação" : "pela estação " + Envio.Estacao;
    return "O CT-e " + Numero + " está sendo enviado à SEFAZ " + quem + " desde " +
           Envio.Inicio.toString("dd/MM/yyyy hh:mm").toStdString();
}

// The first whole minute from which "GERAR CTE" takes the send of another station as interrupted.
QDateTime ConsultaPermitidaDesde(const TEnvioCTe& Envio) {
    const QDateTime limite = Envio.Inicio.addSecs(60 * MinutosEnvioEmCurso);
    const QTime hora = limite.time();
    const QDateTime minuto(limite.date(), QTime(hora.hour(), hora.minute()));
    return minuto == limite ? minuto : minuto.addSecs(60);
}

// What the authorized document carries and the write changes, with the verb's number: the boxes of the record or of
// the line; a line added or deleted changes the documents it carries. Empty when the write changes none of it.
TMudancaDocumentoCTe MudancaDoDocumento(TDataSet& Nota, TDataSet& Escrito) {
    std::vector<std::string> caixas;
    if (&Escrito == &Nota) {
        for (const std::string& coluna : Nota.CamposDigitados())
            if (ColunaDoDocumentoCTe(coluna)) caixas.push_back(NomeDaCaixa(Nota, coluna));
    } else if (!Escrito.Editando() || Escrito.State() == TDataSetState::dsInsert) {
        return {"as notas fiscais que ele transporta (uma linha " +
                    std::string(Escrito.Editando() ? "incluída" : "excluída") + ")",
                true};
    } else {
        for (const std::string& coluna : Escrito.CamposDigitados())
            if (ColunaDaLinhaDoDocumentoCTe(coluna)) caixas.push_back(NomeDaCaixa(Escrito, coluna) + DaLinha(Escrito));
    }
    return {Juntar(caixas, ", "), caixas.size() > 1};
}

std::string TextoAutorizado(const std::string& Numero, const QVariant& Protocolo, const TMudancaDocumentoCTe& Mudanca,
                            const std::string& Efeito) {
    return "O CT-e " + Numero + " foi autorizado pela SEFAZ" +
           TextoProtocolo(Protocolo.toString().trimmed().toStdString()) + ", e " + Mudanca.OQue +
           (Mudanca.Plural ? " fazem" : " faz") + " parte do documento autorizado" + Efeito;
}

// The boxes that hold the authority's answer about the document.
constexpr const char* ColunasDaResposta[] = {"Enviada", "Protocolo", "Chave_acesso"};

// For a refused write that typed into the boxes of the authority's answer: which, and the roads that record it.
// Empty when none is typed.
std::string TextoDaResposta(TDataSet& Nota) {
    std::vector<std::string> caixas;
    for (const std::string& coluna : Nota.CamposDigitados())
        if (Entre(coluna, ColunasDaResposta)) caixas.push_back(NomeDaCaixa(Nota, coluna));
    if (caixas.empty()) return {};
    std::string nomes = caixas.front();
    for (size_t i = 1; i < caixas.size(); ++i) nomes += (i + 1 == caixas.size() ? " e " : ", ") + caixas[i];
    return " " + nomes + (caixas.size() > 1 ? " guardam" : " guarda") +
           " a resposta da SEFAZ, que só o programa registra: \"GERAR CTE\" consulta a SEFAZ, e \"Pegar chave de "
           "acesso no xml\" usa o arquivo do próprio CT-e.";
}

constexpr const char* CorrecaoDoAutorizado =
    " Um CT-e autorizado se corrige por carta de correção (CARTA COR.), no que ela pode corrigir, ou por um novo CT-e.";

int derivacoesPeloChamador = 0;
int documentosGravados = 0;
TRespostaDaSefazGravada* respostaGravada = nullptr;  // the innermost live one

}  // namespace

std::string NumeroGravadoCTe(TDataSet& Nota) {
    const std::string gravado = Nota.ValorGravado("NotaFiscal").toString().toStdString();
    return gravado.empty() ? Nota.FieldByName("NotaFiscal").AsString() : gravado;
}

bool ColunaDoDocumentoCTe(const std::string& Coluna) { return Entre(Coluna, ColunasDocumento); }

bool ColunaDaRespostaCTe(const std::string& Coluna) { return Entre(Coluna, ColunasDaResposta); }

bool ColunaDaLinhaDoDocumentoCTe(const std::string& Coluna) { return !Entre(Coluna, ColunasLinhaForaDoDocumento); }

std::string TextoNaoGravado(TDataSet& Nota, TDataSet* Itens) {
    std::vector<std::string> caixas = CaixasDigitadas(Nota, "");
    if (Itens && Itens->Active() && !Itens->IsEmpty()) {
        const std::vector<std::string> daLinha = CaixasDigitadas(*Itens, DaLinha(*Itens));
        caixas.insert(caixas.end(), daLinha.begin(), daLinha.end());
    }
    if (caixas.empty()) return {};
    return " O que foi digitado e não foi gravado: " + Juntar(caixas, "; ") + ".";
}

void ConferirGravacaoCTe(Tfrmmodule& Modulo, TDataSet& Nota, TDataSet& Escrito, TpcnTipoAmbiente Ambiente,
                         const std::string& Estacao) {
    TDataSet* itens = &Escrito != &Nota ? &Escrito : nullptr;
    // A write of the editor's record refused drops a line typed beside it too, which the clerk is told of as well.
    TDataSet* linhaDigitada = itens || &Nota != &Modulo.DataSet("tblnota") ? itens : &Modulo.DataSet("tblitensnota");
    const std::string naoGravado = TextoNaoGravado(Nota, linhaDigitada);
    // A write in browse state is a delete.
    const std::string nada = Escrito.Editando() ? ": nada foi gravado." : ": nada foi excluído.";
    RecusarAutorizadoSemRegistro(Modulo, Nota, Ambiente, MostradoEnviado(Nota), "Nada foi gravado.",
                                 Escrito.Editando() ? "Nada foi gravado." + naoGravado : "Nada foi gravado.");
    const QVariant registro = Nota.FieldByName("INDEX").Value();
    const std::optional<std::vector<QVariant>> gravado =
        TravarNotaGravada(Nota, {"Enviada", "Chave_acesso", "Cancelada", "denegada", "Protocolo"});
    // A record not stored yet, or no longer stored, is left to the write's own road.
    if (registro.isNull() || !gravado) return;
    const std::string numero = NumeroGravadoCTe(Nota);
    const TSituacaoCTe situacao = SituacaoDasColunas((*gravado)[0], (*gravado)[1], (*gravado)[2], (*gravado)[3]);
    const std::optional<TEnvioCTe> envio = TravarEnvioCTe(Nota.Conexao(), registro);
    if (envio) {
        // A mark left on a record whose answer was recorded without ending it refuses nothing: this write ends it.
        if (situacao.Enviada || situacao.Cancelada || situacao.Denegada) {
            EncerrarEnvioCTe(Nota.Conexao(), registro);
        } else {
            // While the answer is unknown, what an authorized record allows is allowed: the boxes outside the
            // document sent.
            const TMudancaDocumentoCTe mudanca =
                Escrito.Editando() ? MudancaDoDocumento(Nota, Escrito) : TMudancaDocumentoCTe{};
            if (!Escrito.Editando() || !mudanca.OQue.empty())
                throw ECTeEmEnvio(TextoEmEnvio(numero, *envio, Estacao) +
                                  (mudanca.OQue.empty() ? ""
                                                        : ", e " + mudanca.OQue + (mudanca.Plural ? " fazem" : " faz") +
                                                              " parte do documento enviado") +
                                  nada + naoGravado + TextoDaResposta(Nota) + " " +
                                  TextoProximoPassoDoEnvio(*envio, Estacao));
        }
    }
    // "Enviada" ticked on a record with no key is no authorization: its boxes are stored as an unsent record's.
    if (situacao.Enviada && !TDocumentoAutorizadoGravado::Ativo()) {
        const TMudancaDocumentoCTe mudanca = MudancaDoDocumento(Nota, Escrito);
        if (!mudanca.OQue.empty())
            throw ECTeAutorizadoInalterado(TextoAutorizado(numero, (*gravado)[4], mudanca, nada) + naoGravado +
                                           TextoDaResposta(Nota) + CorrecaoDoAutorizado);
    }
    if (!itens && Escrito.Editando()) (void)DescartarDuplicatasDoEnviadoCTe(Nota);
    // A write of the record stores what the window made of the record and its lines; a write of a line, that line.
    // The record's derived values may still show what they were before a write of this transaction derived them.
    if (!Nota.TravarComoLido(!itens, ColunasDerivadasCTe) || (itens && !itens->TravarComoLido(false)))
        RecusarAlteradoAoGravar(Nota, linhaDigitada, !Escrito.Editando());
    // An unsent record totals and bills the lines of its number: while another record holds that number, nothing of
    // it is stored, as "GRAVAR" refuses it, before anything is derived from them.
    if (Escrito.Editando() && !situacao.Enviada && !envio && RegistroDeCTe(Nota)) RecusarNumeroDeOutroRegistro(Nota);
    // A key or protocol typed into the record goes to no other record's.
    if (!itens && Escrito.Editando()) RecusarChaveDigitadaDeOutro(Nota);
}

std::string DescartarDuplicatasDoEnviadoCTe(TDataSet& Nota) {
    if (Nota.State() != TDataSetState::dsEdit || Nota.IndiceCampo("VALOR1") < 0) return {};
    std::vector<std::string> colunas;
    for (const std::string& coluna : Nota.CamposDigitados())
        if (ColunaDasDuplicatas(coluna) || SameText(coluna, "CondicaoPag")) colunas.push_back(coluna);
    if (colunas.empty() || Nota.FieldByName("CondicaoPag").AsString() != "A PRAZO") return {};
    const std::optional<std::vector<QVariant>> gravado =
        TravarNotaGravada(Nota, {"Enviada", "ValorTotalNOTA", "movimento", "Chave_acesso"});
    if (!gravado) return {};
    const bool autorizado = AutorizacaoRegistrada((*gravado)[0], (*gravado)[3]);
    if (!autorizado && !TravarEnvioCTe(Nota.Conexao(), Nota.FieldByName("INDEX").Value())) return {};
    // What the store would leave: the settled instalments, read under their locks, and what the slots write. On a
    // movement the finance desk holds, whose rows no store writes, the slots are told against the total alone and the
    // condition is stored.
    TConexaoBanco& conexao = Nota.Conexao();
    const QVariant movimento = (*gravado)[2];
    const bool doFinanceiro = TravarMovimento(conexao, movimento) && ParcelasDoFinanceiro(conexao, movimento);
    if (doFinanceiro) std::erase_if(colunas, [](const std::string& c) { return !ColunaDasDuplicatas(c); });
    if (colunas.empty()) return {};
    const TDuplicatasCTe duplicatas = DuplicatasCTe(SlotsDoRegistro(Nota));
    const TReceberCTe receber = ReceberCTe(
        duplicatas, doFinanceiro ? std::vector<TQuitadaCTe>() : QuitadasDoMovimentoCTe(conexao, movimento, true));
    const int64_t total = Centavos((*gravado)[1].toDouble());
    if (SomamOTotal(receber, total, true)) return {};
    std::vector<std::string> caixas;
    for (const std::string& coluna : colunas) {
        const bool vazio = Nota.FieldByName(coluna).AsString().empty();
        caixas.push_back(NomeDaCaixa(Nota, coluna) + ": " + (vazio ? "vazio" : ValorDigitado(Nota, coluna)));
        Nota.FieldByName(coluna).SetValue(Nota.ValorGravado(coluna));
    }
    // A value of 0,00 or less typed is left out of the sum, which the clerk is told beside it.
    const std::string semNaoPositivos =
        duplicatas.NaoPositivos.empty()
            ? ""
            : " (sem " + Juntar(duplicatas.NaoPositivos, "; ") + ", pois só valores maiores que zero são lançados)";
    const std::string somam =
        receber.Quitadas.empty()
            ? "as duplicatas digitadas em DUPLICATAS somam " + Reais(receber.Digitado) + semNaoPositivos
            : "as duplicatas dele somariam " + Reais(receber.Soma) + semNaoPositivos + TextoQuitadoDoReceber(receber);
    const std::string faltam = receber.Quitadas.empty() ? Reais(total)
                                                        : Reais(total - receber.Quitado) + " além dos " +
                                                              Reais(receber.Quitado) + " já quitados no financeiro";
    return "O CT-e " + NumeroGravadoCTe(Nota) +
           (autorizado ? " foi autorizado pela SEFAZ" : " está sendo enviado à SEFAZ") + " com o total de " +
           Reais(total) + ", e " + somam +
           ": elas não foram gravadas, e as parcelas a receber dele ficaram como estavam (" + Juntar(caixas, "; ") +
           "). Para mudá-las, digite em DUPLICATAS duplicatas que somem " + faltam + ".";
}

bool EnvioEmCursoEmOutraEstacao(const TEnvioCTe& Envio, const std::string& Estacao) {
    return Envio.Estacao != Estacao && Envio.Minutos < MinutosEnvioEmCurso;
}

std::string TextoProximoPassoDoEnvio(const TEnvioCTe& Envio, const std::string& Estacao) {
    const std::string consulta =
        "a SEFAZ é consultada sobre a chave " + Envio.Chave +
        ", e nada é enviado nesse clique: se ela o autorizou, o registro é concluído; se ela não o recebeu, o "
        "registro é liberado para ser alterado, e você escolhe se o envia como está gravado.";
    if (!EnvioEmCursoEmOutraEstacao(Envio, Estacao)) return "Clique em GERAR CTE: " + consulta;
    return "Aguarde a resposta da SEFAZ naquela estação. Se aquele envio foi interrompido, clique em GERAR CTE a "
           "partir de " +
           ConsultaPermitidaDesde(Envio).toString("dd/MM/yyyy hh:mm").toStdString() + ": " + consulta;
}

std::string TextoExclusaoEmEnvio(const std::string& Numero, const TEnvioCTe& Envio) {
    return "O CT-e " + Numero + " está sendo enviado à SEFAZ pela estação " + Envio.Estacao + " desde " +
           Envio.Inicio.toString("dd/MM/yyyy hh:mm").toStdString() +
           " e não pode ser excluído do banco de dados enquanto a SEFAZ não responder sobre a chave " + Envio.Chave +
           ". Nada foi excluído. Clique em GERAR CTE neste CT-e, naquela estação ou em outra a partir de " +
           ConsultaPermitidaDesde(Envio).toString("dd/MM/yyyy hh:mm").toStdString() +
           ": a SEFAZ é consultada, e nada é enviado nesse clique; se ela não o recebeu, o CT-e é liberado e pode ser "
           "excluído.";
}

void ConferirMudancaDocumentoCTe(Tfrmmodule& Modulo, TDataSet& Nota, TpcnTipoAmbiente Ambiente,
                                 const std::string& Estacao, const TMudancaDocumentoCTe& Mudanca, bool NaTransacao) {
    if (!Nota.Active() || Nota.IsEmpty() || Nota.State() == TDataSetState::dsInsert) return;
    const auto conferir = [&] {
        RecusarAutorizadoSemRegistro(Modulo, Nota, Ambiente, MostradoEnviado(Nota), "Nada foi mudado.");
        const std::optional<std::vector<QVariant>> gravado =
            TravarNotaGravada(Nota, {"Enviada", "Protocolo", "Chave_acesso"});
        if (!gravado) return;  // gone: the pick's own store says so
        const std::string numero = NumeroGravadoCTe(Nota);
        if (AutorizacaoRegistrada((*gravado)[0], (*gravado)[2]))
            throw EMudancaDocumentoRecusada(TextoAutorizado(numero, (*gravado)[1], Mudanca, ": nada foi mudado.") +
                                            CorrecaoDoAutorizado);
        if (const std::optional<TEnvioCTe> envio = TravarEnvioCTe(Nota.Conexao(), Nota.FieldByName("INDEX").Value()))
            throw EMudancaDocumentoRecusada(TextoEmEnvio(numero, *envio, Estacao) + ": nada foi mudado. " +
                                            TextoProximoPassoDoEnvio(*envio, Estacao));
    };
    if (NaTransacao)
        conferir();
    else
        EmLeituraTravada(Nota.Conexao(), conferir);
}

void RecusarAlteradoAoGravar(TDataSet& Nota, TDataSet* Itens, bool Exclusao) {
    if (const std::string inutilizado = TextoInutilizadoDepoisDaLeitura(Nota, Exclusao); !inutilizado.empty())
        throw ECTeInutilizadoEmOutraEstacao(inutilizado + TextoNaoGravado(Nota, Itens));
    throw ECTeAlteradoEmOutraEstacao(TextoAlteradoAoGravar(Nota, Itens, Exclusao));
}

std::string TextoAlteradoAoGravar(TDataSet& Nota, TDataSet* Itens, bool Exclusao) {
    return "O CT-e " + NumeroGravadoCTe(Nota) + " foi alterado em outra estação depois que a janela o leu: nada foi " +
           (Exclusao ? "excluído" : "gravado") + ", e a janela passa a mostrá-lo como o servidor o guarda agora." +
           TextoNaoGravado(Nota, Itens);
}

void VigiarGravacoesCTe(QObject& Dono, Tfrmmodule& Modulo, TRegrasGravacaoCTe Regras) {
    const auto conferir = [&Modulo, Regras](TDataSet& Nota, TDataSet& Escrito) {
        ConferirGravacaoCTe(Modulo, Nota, Escrito, Regras.Ambiente(), Regras.Estacao());
    };
    const auto derivar = [Regras](TDataSet& Nota, TDataSet& Escrito) {
        if (derivacoesPeloChamador == 0) Regras.Derivar(Nota.FieldByName("INDEX").Value(), Escrito);
    };
    const char* registros[] = {"tblnota", "qnotassai"};
    for (const char* nome : registros) {
        TDataSet& nota = Modulo.DataSet(nome);
        nota.SetTravaDaLinha([&nota, conferir](bool Escrita) {
            if (!Escrita) return;
            if (!TRespostaDaSefazGravada::DaEscrita(nota)) {
                // A number typed over the stored one is taken by no other station meanwhile (a new record's is
                // taken by the road that gives it).
                if (!nota.FieldByName("INDEX").IsNull()) TravarNumeroNovo(nota);
                // Checked and written as it is stored: its number as its value.
                AcertarNumeroDigitado(nota);
                conferir(nota, nota);
                // Just before the row is written, its lines compared as read: a number typed over the stored one
                // takes the record's own lines and movement along.
                if (nota.Editando()) RenumerarCTe(nota);
            } else
                // The authority's answer recorded, the record is no longer being sent.
                EncerrarEnvioCTe(nota.Conexao(), nota.FieldByName("INDEX").Value());
        });
        nota.SetAposEscrita([&nota, derivar] {
            if (!TRespostaDaSefazGravada::DaEscrita(nota)) derivar(nota, nota);
        });
    }
    TDataSet& nota = Modulo.DataSet("tblnota");
    TDataSet& itens = Modulo.DataSet("tblitensnota");
    itens.SetTravaDaLinha([&nota, &itens, conferir](bool Escrita) {
        if (Escrita) conferir(nota, itens);
    });
    itens.SetAposEscrita([&nota, &itens, derivar] { derivar(nota, itens); });
    QObject::connect(&Dono, &QObject::destroyed, [&Modulo, registros] {
        for (const char* nome : registros) {
            Modulo.DataSet(nome).SetTravaDaLinha({});
            Modulo.DataSet(nome).SetAposEscrita({});
        }
        Modulo.DataSet("tblitensnota").SetTravaDaLinha({});
        Modulo.DataSet("tblitensnota").SetAposEscrita({});
    });
}

TDerivacaoPeloChamador::TDerivacaoPeloChamador() { ++derivacoesPeloChamador; }

TDerivacaoPeloChamador::~TDerivacaoPeloChamador() { --derivacoesPeloChamador; }

TDocumentoAutorizadoGravado::TDocumentoAutorizadoGravado() { ++documentosGravados; }

TDocumentoAutorizadoGravado::~TDocumentoAutorizadoGravado() { --documentosGravados; }

bool TDocumentoAutorizadoGravado::Ativo() { return documentosGravados > 0; }

TRespostaDaSefazGravada::TRespostaDaSefazGravada(TDataSet& Nota, std::string Chave, std::string Protocolo)
    : nota_(Nota),
      registro_(Nota.FieldByName("INDEX").AsString()),
      chave_(std::move(Chave)),
      protocolo_(std::move(Protocolo)),
      anterior_(respostaGravada) {
    respostaGravada = this;
}

TRespostaDaSefazGravada::~TRespostaDaSefazGravada() { respostaGravada = anterior_; }

bool TRespostaDaSefazGravada::DaEscrita(TDataSet& Nota) {
    if (!Nota.Editando()) return false;
    for (const TRespostaDaSefazGravada* r = respostaGravada; r; r = r->anterior_)
        if (&r->nota_ == &Nota && !r->registro_.empty() && Nota.FieldByName("INDEX").AsString() == r->registro_ &&
            Nota.FieldByName("Enviada").AsInteger() == 1 && Nota.FieldByName("Chave_acesso").AsString() == r->chave_ &&
            Nota.FieldByName("Protocolo").AsString() == r->protocolo_)
            return true;
    return false;
}
