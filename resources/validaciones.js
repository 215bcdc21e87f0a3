// ===========================================================================
// validaciones.js
// Box engine: type checks, recalculation of the boxes, preparation of the
// boxes at load, check of all boxes, enabling and disabling the page, and the
// period checks. Everything it knows about a box comes from the table c.
// ===========================================================================

var c = new atributo();

// ---------------------------------------------------------------------------
// Page writes and alerts. The scripts change the page through these helpers:
// a field that already holds what is written is left alone, and every real
// change and every alert is counted, so that a recalculation round that
// changed nothing and said nothing is known to be settled.

var CAMBIOS = 0;
var AVISOS = 0;

function aviso(texto) {
  AVISOS++;
  alert(texto);
}

// Sets the value of a field. n, r, k name the cell when the field is an annex
// cell and the caller knows it.
function ponvalor(campo, valor, n, r, k) {
  var antes = campo.value;
  if (valor !== null && antes === String(valor)) return;
  campo.value = valor;
  var despues = campo.value;
  if (despues === antes) return;
  CAMBIOS++;
  if (campo.name == "c6") TIPOLEIDO = "";
  anotaceldaescrita(campo, despues, n, r, k);
}

function ponpropiedad(campo, nombre, valor) {
  if (campo[nombre] === valor) return;
  campo[nombre] = valor;
  CAMBIOS++;
}

// Selects have no read-only state.
function ponsololectura(campo, valor) {
  if ("readOnly" in campo) ponpropiedad(campo, "readOnly", valor);
}

// How the engine reports back the colours the scripts set.
var FORMACSS = { "#FFFFFF": "rgb(255, 255, 255)", "#FFFFDC": "rgb(255, 255, 220)" };

function ponestilo(campo, propiedad, valor) {
  var actual = campo.style[propiedad];
  if (actual === valor || actual === FORMACSS[valor]) return;
  campo.style[propiedad] = valor;
  CAMBIOS++;
}

// ---------------------------------------------------------------------------
// Operations. While an operation runs (a handler and everything it calls),
// the annex cells' values are read from the page once and kept, together with
// the annex sums; every write through ponvalor keeps them current. Nothing
// else can change the page while a handler runs. The arrays of values stay
// for the next operation to fill again, which then finds the same texts.

var OPERACION = 0;
var VALORES = [];        // VALORES[n][r][k]: value of cell k of row r of annex n
var VALORESLEIDOS = [];  // VALORESLEIDOS[n]: VALORES[n] holds this operation's values
var RESUMENES = [];      // RESUMENES[n]: sums of annex n (resumenanexo)
var TIPOLEIDO = "";      // the value of c6 as last read, "" when not read

function enoperacion(accion) {
  OPERACION++;
  try {
    return accion();
  } finally {
    if (--OPERACION == 0) {
      VALORESLEIDOS = [];
      RESUMENES = [];
      TIPOLEIDO = "";
    }
  }
}

function anotaceldaescrita(campo, valor, n, r, k) {
  if (OPERACION == 0) return;
  if (n === undefined) {
    var partes = /^f(\d)(\d+)c(\d+)$/.exec(campo.name);
    if (!partes) return;
    n = partes[1] * 1;
    r = partes[2] * 1;
    k = partes[3] * 1;
  }
  if (VALORESLEIDOS[n] && VALORES[n][r]) VALORES[n][r][k] = valor;
  RESUMENES[n] = null;
}

// ---------------------------------------------------------------------------
// Element references. A lookup by name on a form of thousands of fields walks
// all of them again after every change of a value, so the named fields the
// scripts use are looked up together, once the page is complete, and kept;
// the annex cells are found by id, kept as one array of cells per row, and
// found again when the annex's row count changes.

var CAMPOS = null;
var CASILLAS = [];
var CELDAS = [];

// A named field of the form other than an annex cell.
function buscacampo(nombre) {
  var campo = CAMPOS && CAMPOS[nombre];
  if (campo) return campo;
  if (document.readyState == "loading") return document.C[nombre];
  if (!CAMPOS) CAMPOS = camposnombrados();
  campo = CAMPOS[nombre];
  if (!campo) {
    campo = document.C[nombre];
    if (campo) CAMPOS[nombre] = campo;
  }
  return campo;
}

// The fields the scripts use, looked up one after the other: the form builds
// its index of names once for all of them.
function camposnombrados() {
  var nombres = ["ctrimestre", "canio", "v2", "v3", "validar"].concat(CAMPOSPERIODO);
  for (var i = MINELEMENT; i <= MAXELEMENT; i++) nombres.push(c[i].id);
  for (var n = 1; n <= 4; n++) nombres.push("renglones" + n, "botonanexo" + n, "nrenglon" + n, "trenglon" + n);
  var campos = Object.create(null);
  var formulario = document.C;
  for (i = 0; i < nombres.length; i++) {
    var campo = formulario[nombres[i]];
    if (campo) campos[nombres[i]] = campo;
  }
  return campos;
}

// An inline handler looks a name up on its element, then on the element's
// form, then on the document, and the form's lookup walks thousands of fields
// again after any value has changed. So that a handler's names are found on
// its element, every element answers the names of the handler functions, and
// each box answers its own name (the box handlers pass their box, as in
// "validaciones(c160082)"; casilla gives the box its name).
var FUNCIONESDEPAGINA = ["validaciones", "validacionesobjetoanexo", "poscol", "ValidaSaldo", "EvaluarFila",
                         "Calculos", "nitsinguion", "UCase", "periodo_declarar", "cambiaformulario",
                         "valida_formulario", "valida_c160102", "valida_c160105", "validaarchivoanexo",
                         "validaanexo", "anexa"];

(function () {
  for (var i = 0; i < FUNCIONESDEPAGINA.length; i++) {
    (function (nombre) {
      Object.defineProperty(HTMLElement.prototype, nombre, {
        configurable: true,
        get: function () { return window[nombre]; }
      });
    })(FUNCIONESDEPAGINA[i]);
  }
})();

function casilla(i) {
  var campo = CASILLAS[i];
  if (!campo) {
    campo = CASILLAS[i] = buscacampo(c[i].id);
    if (campo && !(campo.name in campo)) Object.defineProperty(campo, campo.name, { value: campo });
  }
  return campo;
}

// An element by its id, which annex cells, tables and bodies carry; BuscaObj
// for anything else.
function buscaelemento(nombre) {
  return document.getElementById(nombre) || BuscaObj(nombre);
}

function celdasanexo(n) {
  var filas = CELDAS[n];
  var cuenta = ANEXO[n];
  if (filas && filas.length == cuenta + 1) {
    var ultima = cuenta > 0 ? filas[cuenta][1] : null;
    if (cuenta == 0 || (ultima && ultima.isConnected)) return filas;
  }
  filas = [null];
  for (var r = 1; r <= cuenta; r++) {
    var fila = [null];
    for (var k = 1; k <= VMAXCOL[n]; k++) fila.push(buscaelemento("f" + n + r + "c" + k));
    filas.push(fila);
  }
  CELDAS[n] = filas;
  VALORESLEIDOS[n] = false;
  RESUMENES[n] = null;
  return filas;
}

function celda(n, r, k) {
  return celdasanexo(n)[r][k];
}

function valoresanexo(n) {
  var valores = VALORES[n];
  if (VALORESLEIDOS[n] && valores.length == ANEXO[n] + 1) return valores;
  var filas = celdasanexo(n);
  if (!valores) valores = VALORES[n] = [null];
  valores.length = filas.length;
  for (var r = 1; r < filas.length; r++) {
    var fila = filas[r];
    var textos = valores[r] || (valores[r] = [null]);
    for (var k = 1; k < fila.length; k++) textos[k] = fila[k].value;
  }
  VALORESLEIDOS[n] = true;
  return valores;
}

// The value of cell k of row r of annex n.
function valorcelda(n, r, k) {
  if (OPERACION == 0) return celda(n, r, k).value;
  var valores = VALORES[n];
  if (!VALORESLEIDOS[n] || valores.length != ANEXO[n] + 1) valores = valoresanexo(n);
  return valores[r][k];
}

// Calls accion(n, r, k, campo) for every cell of every row of every annex.
function recorreceldas(accion) {
  for (var n = 1; n <= ANEXOS; n++) {
    var filas = celdasanexo(n);
    for (var r = 1; r < filas.length; r++) {
      var fila = filas[r];
      for (var k = 1; k < fila.length; k++) accion(n, r, k, fila[k]);
    }
  }
}

// The sums of annex n that its subtotal boxes show: suma[k] for columns 2 to
// 18, the rows' taxes, and for annex 2 the taxes on wines and on ciders.
function resumenanexo(n) {
  return enoperacion(function () {
    if (RESUMENES[n]) return RESUMENES[n];
    var filas = valoresanexo(n);
    var suma = [];
    for (var k = 0; k <= 18; k++) suma[k] = 0;
    var impuesto = 0, vinos = 0, sidras = 0;
    for (var r = 1; r < filas.length; r++) {
      var fila = filas[r];
      for (k = 2; k <= 18; k++) suma[k] += valor(fila[k]);
      var impuestorenglon = impuestofila(fila[19], fila[18]);
      impuesto += impuestorenglon;
      var clase = fila[1];
      if (clase == "VINOS" || clase == "VINO ESPUMOSO" || clase == "VINO VERMOUTH") vinos += impuestorenglon;
      else if (clase == "SIDRA") sidras += impuestorenglon;
    }
    return RESUMENES[n] = { suma: suma, impuesto: impuesto, vinos: vinos, sidras: sidras };
  });
}

// ---------------------------------------------------------------------------
// Expressions of the attribute tables ("calculo_c40007()"), compiled once.

var EXPRESIONES = Object.create(null);

function evalua(expresion) {
  var funcion = EXPRESIONES[expresion];
  if (!funcion) funcion = EXPRESIONES[expresion] = new Function("return (" + expresion + ");");
  return funcion();
}

// The text a field holds after its value is set to v.
function textode(v) {
  return v === null ? "" : String(v);
}

// ---------------------------------------------------------------------------
// Primitive checks

function numero(campo) {
  if (!isNaN(campo.value)) return true;
  aviso("Error:\nLa casilla debe ser numérica y el valor debe ser ingresado sin comas");
  return false;
}

function entero(campo) {
  if (/^[0-9]*$/.test(campo.value)) return true;
  aviso("Error:\nLa casilla acepta unicamente valores enteros positivos. Por favor corrija ingresando un valor entero.");
  return false;
}

function alfanumerico(campo) {
  return true;
}

function rechaza(campo, texto) {
  aviso(texto);
  campo.focus();
  return false;
}

function longmax(atributo, campo) {
  if (atributo.longmax == "" || campo.value == "" || campo.value.length <= atributo.longmax * 1) return true;
  return rechaza(campo, "Error:\nLa longitud de la casilla sobrepasa el máximo de " + atributo.longmax + " caracteres");
}

function longmin(atributo, campo) {
  if (atributo.longmin == "" || campo.value == "" || campo.value.length >= atributo.longmin * 1) return true;
  return rechaza(campo, "Error:\nLa longitud de la casilla está abajo del mínimo de " + atributo.longmin + " caracteres");
}

function valormax(atributo, campo) {
  if (atributo.valormax == "" || campo.value == "" || !(campo.value * 1 > atributo.valormax * 1)) return true;
  return rechaza(campo, "Error:\nEl valor de la casilla sobrepasa el máximo de " + atributo.valormax + " ");
}

function valormin(atributo, campo) {
  if (atributo.valormin == "" || campo.value == "" || !(campo.value * 1 < atributo.valormin * 1)) return true;
  return rechaza(campo, "Error:\nEl valor de la casilla está abajo del mínimo de " + atributo.valormin + " ");
}

// Checks the field against its type; a decimal number is rewritten with two
// decimals first. Only the first failing check alerts.
function bientipocontenido(atributo, campo) {
  switch (atributo.tipo) {
    case "N":
      if (numero(campo)) {
        if (atributo.decimal && campo.value != "") ponvalor(campo, formatNumber(campo.value, FORMATODECIMAL));
        if (valormax(atributo, campo) && valormin(atributo, campo)) return true;
      }
      break;
    case "A":
      if (alfanumerico(campo) && longmax(atributo, campo) && longmin(atributo, campo)) return true;
      break;
    case "F":
      if (fecha(campo)) return true;
      break;
    case "E":
      if (entero(campo)) return true;
      break;
  }
  campo.focus();
  return false;
}

// True when the field is missing: required and empty.
function requerido(atributo, campo) {
  if (campo.value !== "" || !atributo.requerido) return false;
  aviso("Error:\nLa casilla está en blanco. Por favor llénela");
  campo.focus();
  return true;
}

// ---------------------------------------------------------------------------
// Boxes

var POSICIONES = null;

function pos(id) {
  if (!POSICIONES) {
    POSICIONES = Object.create(null);
    for (var j = MAXELEMENT; j >= 1; j--) POSICIONES[c[j].id] = j;
  }
  return POSICIONES[id] || 0;
}

// Recomputes every box in ascending order: its calculation, then its
// condition, then two decimals for a non-zero decimal box. The box's text is
// worked out first and written once; only a calculated value that a condition
// is about to read is written before it.
function formulas() {
  for (var i = MINELEMENT; i <= MAXELEMENT; i++) {
    var regla = c[i];
    var campo = casilla(i);
    var texto = campo.value;
    if (regla.formula) texto = textode(evalua(regla.calculo));
    if (regla.condicion != "") {
      if (regla.formula) ponvalor(campo, texto);
      texto = textode(evalua(regla.condicion));
    }
    if (texto * 1 != 0 && regla.decimal) texto = textode(formatNumber(texto, "0.00"));
    ponvalor(campo, texto);
  }
}

function anexaformulario() {
  for (var i = MINELEMENT; i <= MAXELEMENT; i++) {
    var regla = c[i];
    if (regla.total == "") continue;
    var resultado = evalua(regla.total);
    ponvalor(casilla(i), regla.decimal ? formatNumber(resultado, FORMATODECIMAL) : resultado);
  }
}

// The sum of the non-empty values of column col of annex n.
function total(col, n) {
  var suma = 0;
  for (var r = 1; r <= ANEXO[n]; r++) {
    var texto = valorcelda(n, r, col);
    if (texto != "") suma += texto * 1;
  }
  return suma;
}

// Five rounds: round k recomputes annex k, then every round recomputes the
// boxes from what the rounds before left. Once the boxes are settled (their
// last recomputation changed nothing and alerted nothing), a round whose
// annex changed nothing and alerted nothing would recompute them to the same
// result, so that recomputation is skipped.
function recalcula() {
  var asentado = false;
  for (var k = 0; k <= ANEXOS; k++) {
    var cambios = CAMBIOS, avisos = AVISOS;
    if (ANEXO[k] > 0) {
      calculoanexo(1, ANEXO[k], k);
      anexaformulario();
    }
    if (asentado && CAMBIOS == cambios && AVISOS == avisos) continue;
    cambios = CAMBIOS;
    avisos = AVISOS;
    formulas();
    asentado = CAMBIOS == cambios && AVISOS == avisos;
  }
}

// onblur of every box.
function validaciones(campo) {
  enoperacion(function () {
    if (!bientipocontenido(c[pos(campo.name)], campo)) {
      campo.focus();
      ponvalor(campo, "");
      return;
    }
    recalcula();
  });
}

var CAMPOSPERIODO = ["dia_ini", "mes_ini", "anio_ini", "dia_fin", "mes_fin", "anio_fin"];

// Calls accion(campo) for each hidden period field the page has.
function recorreperiodo(accion) {
  for (var i = 0; i < CAMPOSPERIODO.length; i++) {
    var campo = buscacampo(CAMPOSPERIODO[i]);
    if (campo) accion(campo, CAMPOSPERIODO[i]);
  }
}

function inicial() {
  recorreperiodo(function (campo) { ponestilo(campo, "fontWeight", "bold"); });
  for (var i = MINELEMENT; i <= MAXELEMENT; i++) {
    var regla = c[i];
    var campo = casilla(i);
    var esselect = campo.tagName == "SELECT";
    ponsololectura(campo, regla.protegido);
    if (campo.value.replace(/ /g, "") == "") ponvalor(campo, regla.predeterminado);
    if (regla.tipo == "N") ponestilo(campo, "textAlign", "right");
    else if ((regla.tipo == "A" && !esselect) || regla.tipo == "E") ponestilo(campo, "textAlign", "center");
    if (regla.protegido) ponpropiedad(campo, "disabled", true);
    else if (!esselect) ponestilo(campo, "fontWeight", "bold");
    if (regla.resaltado) ponestilo(campo, "fontSize", "medium");
  }
  ponestilo(casilla(MAXELEMENT), "fontWeight", "bold");
}

// True when every box is present where required and of its type; the first
// box that fails stops the check with its alert.
function formulariovalido() {
  for (var i = MINELEMENT; i <= MAXELEMENT; i++) {
    var campo = casilla(i);
    if (requerido(c[i], campo) || !bientipocontenido(c[i], campo)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Enabling and disabling

function habilita() {
  enoperacion(function () {
    for (var k = 1; k <= ANEXOS; k++) {
      if (ANEXO[k] > 0) habilitaanexos(k);
    }
    for (var i = MINELEMENT; i <= MAXELEMENT; i++) ponpropiedad(casilla(i), "disabled", false);
    recorreperiodo(function (campo) { ponpropiedad(campo, "disabled", false); });
  });
}

function controlesanexo(accion) {
  for (var n = 1; n <= 4; n++) {
    accion(buscacampo("renglones" + n));
    accion(buscacampo("botonanexo" + n));
  }
  accion(buscacampo("validar"));
}

function deshabilitacasillas() {
  enoperacion(function () {
    deshabilitacasillasanexos();
    for (var i = MINELEMENT; i <= MAXELEMENT; i++) ponpropiedad(casilla(i), "disabled", true);
    recorreperiodo(function (campo) { ponpropiedad(campo, "disabled", true); });
    controlesanexo(function (campo) { ponpropiedad(campo, "disabled", true); });
  });
}

function habilitacasillas() {
  enoperacion(function () {
    habilitacasillasanexos();
    for (var i = MINELEMENT; i <= MAXELEMENT; i++) {
      var campo = casilla(i);
      ponsololectura(campo, c[i].protegido);
      ponpropiedad(campo, "disabled", c[i].protegido);
    }
    recorreperiodo(function (campo, nombre) {
      ponpropiedad(campo, "disabled", nombre != "mes_ini" && nombre != "anio_ini");
    });
    controlesanexo(function (campo) { ponpropiedad(campo, "disabled", false); });
  });
}

// ---------------------------------------------------------------------------
// Period checks

function ultimodia(mes, anio) {
  mes = mes * 1;
  anio = anio * 1;
  if (mes == 2) return anio % 4 == 0 && (anio % 100 != 0 || anio % 400 == 0) ? 29 : 28;
  if (mes == 4 || mes == 6 || mes == 9 || mes == 11) return 30;
  return 31;
}

// The declared start or end ("ini", "fin") as numbers.
function fechaperiodo(extremo) {
  return {
    dia: buscacampo("dia_" + extremo).value * 1,
    mes: buscacampo("mes_" + extremo).value * 1,
    anio: buscacampo("anio_" + extremo).value * 1
  };
}

// Days since 1 January 1970 of a date, for comparing and counting days.
function diasde(fecha) {
  return Date.UTC(fecha.anio, fecha.mes - 1, fecha.dia) / 86400000;
}

function esdomingo(fecha) {
  return new Date(Date.UTC(fecha.anio, fecha.mes - 1, fecha.dia)).getUTCDay() == 0;
}

var TEXTOFINALMENOR = "Error:\nEl periodo de imposición final no puede ser menor al inicial";

function periodomensual() {
  var inicio = fechaperiodo("ini"), fin = fechaperiodo("fin");
  if (inicio.mes != fin.mes || inicio.anio != fin.anio) {
    return rechaza(buscacampo("dia_ini"), "Error:\nEl Periodo a declarar que Ud. ingreso no corresponde al periodo para el que aplica este formulario");
  }
  if (inicio.dia > fin.dia) return rechaza(buscacampo("dia_fin"), TEXTOFINALMENOR);
  if (inicio.dia != 1 || fin.dia != ultimodia(fin.mes, fin.anio)) {
    return rechaza(buscacampo("dia_ini"), "Error:\nEl periodo declarado no es válido. Solo se acepta meses completos.\nEs decir que deben comenzar con día uno (1) y terminar el último día calendario del mismo mes y del mismo año");
  }
  return true;
}

function periodoanual() {
  var inicio = fechaperiodo("ini"), fin = fechaperiodo("fin");
  if (diasde(fin) < diasde(inicio)) return rechaza(buscacampo("dia_fin"), TEXTOFINALMENOR);
  var completo = inicio.anio == fin.anio
      ? inicio.dia == 1 && inicio.mes == 1 && fin.dia == 31 && fin.mes == 12
      : fin.anio == inicio.anio + 1 && inicio.dia == 1 && inicio.mes == 7 && fin.dia == 30 && fin.mes == 6;
  if (completo) return true;
  return rechaza(buscacampo("dia_ini"), "Error:\nEl periodo declarado no es válido. Solo se acepta periodos de imposición completos.\nEs decir del 01/01/2K al 31/12/2K ó del 01/07/2K al 30/06/2K+1");
}

function periodosemanal() {
  var inicio = fechaperiodo("ini"), fin = fechaperiodo("fin");
  if (esdomingo(inicio) && diasde(fin) - diasde(inicio) == 6) return true;
  return rechaza(buscacampo("dia_ini"), "Error:\nEl periodo declarado no es válido.  Solo se acepta semanas de siete días que comiencen en Domingo y terminen en Sábado");
}

// A period of whole months: from day 1 of a month to the last day of the
// month `meses` months later.
function periododemeses(meses, texto) {
  var inicio = fechaperiodo("ini"), fin = fechaperiodo("fin");
  var mesfinal = (inicio.mes - 1 + meses) % 12 + 1;
  var aniofinal = inicio.anio + (inicio.mes + meses > 12 ? 1 : 0);
  if (inicio.dia == 1 && fin.mes == mesfinal && fin.anio == aniofinal && fin.dia == ultimodia(fin.mes, fin.anio)) return true;
  return rechaza(buscacampo("dia_ini"), texto);
}

function periodotrimestral() {
  return periododemeses(2, "Error:\nEl periodo declarado no es válido.\nSolo se acepta trimestres completos, es decir del 1 del primer mes al último día del tercer mes.");
}

function periodocuatrimestral() {
  return periododemeses(3, "Error:\nEl periodo declarado no es válido.\nSolo se acepta cuatrimestres completos, es decir del 1 del primer mes al último día del cuarto mes.");
}

// A week that starts on the given Sunday: the end fields are set to the
// Saturday after it.
function septimodia(diaini, mesini, anioini, diafin, mesfin, aniofin) {
  var inicio = { dia: diaini.value * 1, mes: mesini.value * 1, anio: anioini.value * 1 };
  if (!esdomingo(inicio)) {
    aviso("Error:\nEl día del periodo de imposición \"Del\" no es válido.  Solo se acepta días Domingo");
    var campos = [diaini, mesini, anioini, diafin, mesfin, aniofin];
    for (var i = 0; i < campos.length; i++) campos[i].value = "";
    diaini.focus();
    return false;
  }
  var sabado = new Date(Date.UTC(inicio.anio, inicio.mes - 1, inicio.dia + 6));
  diafin.value = sabado.getUTCDate();
  mesfin.value = sabado.getUTCMonth() + 1;
  aniofin.value = sabado.getUTCFullYear();
  return true;
}

// The first of the three fields that is neither empty nor numeric gets the
// alert, is emptied and gets the focus.
function validafechas(nombres, etiquetas) {
  for (var i = 0; i < nombres.length; i++) {
    var campo = buscacampo(nombres[i]);
    if (campo.value != "" && isNaN(campo.value)) {
      aviso("Error:\n" + etiquetas[i] + " inválido. No se aceptan campos alfanuméricos");
      campo.value = "";
      campo.focus();
      return false;
    }
  }
  return true;
}

function validacionesfechainicial() {
  return validafechas(["dia_ini", "mes_ini", "anio_ini"], ["Día inicial", "Mes inicial", "Año inicial"]);
}

function validacionesfechafinal() {
  return validafechas(["dia_fin", "mes_fin", "anio_fin"], ["Día final", "Mes final", "Año final"]);
}

// ---------------------------------------------------------------------------
// Pages that submit to a web server (not used by this program's pages)

function validaformulario() {
  return periodovigente() && formulariovalido() && calculaformulario();
}

function calculaformulario() {
  formulas();
  if (!visadoanexos()) return false;
  habilita();
  nitsinguion();
  var formulario = document.C;
  formulario.action = "confirmar" + DJ + ".asp";
  formulario.submit();
  return true;
}

function visadoanexos() {
  for (var i = MINELEMENT; i <= MAXELEMENT; i++) {
    var regla = c[i];
    if (!regla.visado || !regla.formula || regla.total == "") continue;
    var esperado = evalua(regla.total);
    if (regla.decimal) esperado = formatNumber(esperado, FORMATODECIMAL);
    var campo = casilla(i);
    if (campo.value != textode(esperado)) return rechaza(campo, "Error:\nNo concuerda la casilla " + regla.id + " con el Anexo");
  }
  return true;
}

function checkboxes(primera, segunda) {
  if (!(primera.checked && segunda.checked)) return true;
  aviso("Error:\nDebe marcar una de las dos opciones");
  return false;
}

// ===========================================================================
// validacionesanexo2.js
// Validaciones Anexo Version 2: the annex engine. Checks and recomputes annex
// cells by the column table a, prepares the cells, adds rows and runs the
// annex part of "Generar".
// ===========================================================================

var a = new atributoanexo2();

// "f112c14" gives "14".
function poscol(nombre) {
  var columna = "";
  for (var i = nombre.indexOf("c") + 1; i < nombre.length; i++) {
    var letra = nombre.charAt(i);
    if (letra >= "0" && letra <= "9") columna += letra;
  }
  return columna;
}

// "f112c3" of annex 1 gives "12": the digits between "f" and "c" without the
// annex number in front.
function posfila(nombre, n) {
  var fila = "";
  var descartado = false;
  for (var i = nombre.indexOf("f") + 1; i < nombre.length && nombre.charAt(i) != "c"; i++) {
    fila += nombre.charAt(i);
    if (!descartado && fila == String(n)) {
      fila = "";
      descartado = true;
    }
  }
  return fila;
}

// Recomputes rows primera to ultima of annex n column by column: the
// column's calculation and condition, then two decimals for a decimal cell
// that held a value and does not come out zero.
function calculoanexo(primera, ultima, n) {
  enoperacion(function () {
    var reglas = a[n];
    var calculos = [], condiciones = [];
    for (var k = 1; k <= VMAXCOL[n]; k++) {
      if (reglas[k].formula) calculos[k] = window["calculo_" + reglas[k].columna];
      if (reglas[k].condicion) condiciones[k] = window["condicion_" + reglas[k].columna];
    }
    var valores = valoresanexo(n);
    for (var i = primera; i <= ultima; i++) {
      var fila = valores[i];
      for (k = 1; k <= VMAXCOL[n]; k++) {
        var antes = fila[k];
        var nuevo = antes;
        if (calculos[k]) {
          nuevo = textode(calculos[k](i, n));
          if (condiciones[k]) ponvalor(celda(n, i, k), nuevo, n, i, k);
        }
        if (condiciones[k]) nuevo = textode(condiciones[k](i, n));
        if (antes != "" && reglas[k].decimal && !esdosdecimales(nuevo) && nuevo * 1 != 0) {
          nuevo = textode(formatNumber(nuevo, "0.00"));
        }
        if (nuevo !== antes) ponvalor(celda(n, i, k), nuevo, n, i, k);
      }
    }
  });
}

// True when every cell of rows primera to ultima of annex n is present where
// required and of its column's type.
function anexovalido(primera, ultima, n) {
  return enoperacion(function () {
    for (var r = primera; r <= ultima; r++) {
      for (var k = 1; k <= VMAXCOL[n]; k++) {
        var campo = celda(n, r, k);
        if (requerido(a[n][k], campo) || !bientipocontenido(a[n][k], campo)) return false;
      }
    }
    return true;
  });
}

// The row after the last row of annex n that holds a value other than zero;
// 1 when there is none.
function renglonbase(n) {
  return enoperacion(function () {
    for (var r = ANEXO[n]; r >= 1; r--) {
      for (var k = 1; k <= VMAXCOL[n]; k++) {
        var texto = valorcelda(n, r, k);
        if (texto != "" && texto * 1 != 0) return r + 1;
      }
    }
    return 1;
  });
}

// onblur of every annex cell.
function validacionesobjetoanexo(nombre, n, col) {
  enoperacion(function () {
    var campo = buscaelemento(nombre);
    var r = posfila(nombre, n) * 1;
    if (campo.value == "") return;
    if (renglonesvacios(r, n)) {
      ponvalor(campo, "");
      return;
    }
    validaanexoparticular(nombre, col, n, r);
  });
}

function validaanexoparticular(nombre, col, n, r) {
  enoperacion(function () {
    var campo = buscaelemento(nombre);
    var regla = a[n][col];
    if (requerido(regla, campo)) return;
    if (bientipocontenido(regla, campo)) {
      calculoanexo(r, r, n);
      anexaformulario();
      formulas();
    } else {
      ponvalor(campo, "");
      campo.focus();
    }
  });
}

// The inline style that preparacelda gives a field of rule regla that has
// none yet: the text the engine keeps for the properties set one after the
// other.
function estilopreparado(regla, esselect) {
  var partes = [];
  if (regla.tipo == "N") partes.push("text-align: right;");
  else if (regla.tipo == "A" && !esselect) partes.push("text-align: left;");
  if (!regla.protegido && !esselect) partes.push("font-weight: bold;");
  return partes.join(" ");
}

// The cells of a page are prepared by the thousand at load: a cell without
// inline style gets its style written at once (estilo, from estilopreparado),
// the same text as property after property, without reading it first.
function preparacelda(campo, regla, estilo) {
  var esselect = campo.tagName == "SELECT";
  ponsololectura(campo, regla.protegido);
  if (regla.predeterminado !== "" && campo.value === "") ponvalor(campo, regla.predeterminado);
  if (estilo && !campo.hasAttribute("style")) {
    campo.setAttribute("style", estilo);
    CAMBIOS++;
    if (regla.protegido) ponpropiedad(campo, "disabled", true);
    return;
  }
  if (regla.tipo == "N") ponestilo(campo, "textAlign", "right");
  else if (regla.tipo == "A" && !esselect) ponestilo(campo, "textAlign", "left");
  if (regla.protegido) ponpropiedad(campo, "disabled", true);
  else if (!esselect) ponestilo(campo, "fontWeight", "bold");
}

// A cell that cambiaformulario is about to open or close (estado CELDAABIERTA
// or CELDACERRADA, from estadocelda) gets both steps at once when its
// preparation writes its whole style: the prepared style with the background
// in one write, and the disabled state it ends with. Any other cell gets the
// two steps one after the other.
function preparaycambia(n, r, k, campo, regla, estilo, estado) {
  if (!estilo || ESTILOSPREPARADOS[estilo] !== true || campo.hasAttribute("style")) {
    preparacelda(campo, regla, estilo);
    if (estado == CELDACERRADA) cierracelda(n, r, k, campo);
    else habilitacelda(campo);
    return;
  }
  var cerrada = estado == CELDACERRADA;
  ponsololectura(campo, regla.protegido);
  if (regla.predeterminado !== "" && campo.value === "") ponvalor(campo, regla.predeterminado);
  if (cerrada) ponvalor(campo, "", n, r, k);
  campo.setAttribute("style", estilo + " background-color: " + FORMACSS[cerrada ? "#FFFFDC" : "#FFFFFF"] + ";");
  CAMBIOS++;
  ponpropiedad(campo, "disabled", cerrada);
}

// Prepares the cells of annex h; given the taxpayer type tipo, also leaves
// them as cambiaformulario would for that type.
function preparaanexo(h, tipo) {
  var filas = celdasanexo(h);
  if (filas.length < 2) return;
  var estilos = [];
  var estados = [];
  for (var k = 1; k <= VMAXCOL[h]; k++) {
    estilos[k] = estilopreparado(a[h][k], filas[1][k].tagName == "SELECT");
    estados[k] = tipo === undefined ? CELDAIGUAL : estadocelda(tipo, k);
  }
  for (var r = 1; r < filas.length; r++) {
    var fila = filas[r];
    for (k = 1; k <= VMAXCOL[h]; k++) {
      if (estados[k] == CELDAIGUAL) preparacelda(fila[k], a[h][k], estilos[k]);
      else preparaycambia(h, r, k, fila[k], a[h][k], estilos[k], estados[k]);
    }
  }
}

// The annex cells are prepared right before cambiaformulario (body onload,
// agregar): they are left at once as it would leave them, and CELDASLISTAS
// tells that call, within the same handler, for which type they already are.
function preparaanexos(tipo) {
  for (var h = 1; h <= ANEXOS; h++) {
    preparaanexo(h, tipo);
    inicial();
  }
  celdaslistas(tipo);
}

function celdaslistas(tipo) {
  CELDASLISTAS = tipo;
  Promise.resolve().then(function () { CELDASLISTAS = null; });
}

// body onload, before cambiaformulario: the boxes (once per annex) and the
// annex cells. The boxes first, so that the type is the one cambiaformulario
// reads.
function inicialanexo() {
  enoperacion(function () {
    inicial();
    preparaanexos(tipodecontribuyente());
  });
}

// agregar, before cambiaformulario: the annex cells.
function inicialanexo2() {
  enoperacion(function () {
    var tipo = tipodecontribuyente();
    for (var h = 1; h <= ANEXOS; h++) preparaanexo(h, tipo);
    celdaslistas(tipo);
  });
}

function validanumero(campo) {
  if (campo.value != "" && numero(campo) && campo.value * 1 > 0) {
    campo.focus();
    return true;
  }
  campo.value = "";
  return false;
}

function confirma(n) {
  buscacampo("nrenglon" + n).value = 0;
  buscacampo("trenglon" + n).value = ANEXO[n];
}

// "Agregar renglones" of annex n. The annex holds its title, three header
// rows, the data rows and three closing rows, all counted by the limit.
function anexa(campo, n) {
  enoperacion(function () {
    if (!validanumero(campo)) return;
    var filas = 4 + renglonesanexo(n) + 3;
    if (filas - 2 + campo.value * 1 > VMAXANEXOS[n]) {
      aviso("Error:\nUsted ha solicitado un número de renglones superior al máximo permitido.\nEl máximo permitido es " + VMAXANEXOS[n] + " renglones.\nSi usted necesita llenar más de " + VMAXANEXOS[n] + " renglones, por favor presente más de un formulario");
      return;
    }
    for (var i = 1; i <= ANEXOS; i++) confirma(i);
    buscacampo("nrenglon" + n).value = campo.value;
    buscacampo("trenglon" + n).value = ANEXO[n];
    habilita();
    agregar(campo, n);
  });
}

function recorreanexo(k, columnas, accion) {
  var filas = celdasanexo(k);
  for (var r = 1; r < filas.length; r++) {
    for (var j = 1; j <= columnas; j++) accion(filas[r][j]);
  }
}

function habilitaanexos(k) {
  recorreanexo(k, VMAXCOL[k], function (campo) { ponpropiedad(campo, "disabled", false); });
}

function deshabilitacasillasanexos() {
  for (var k = 1; k <= ANEXOS; k++) {
    if (ANEXO[k] > 0) recorreanexo(k, maxcol, function (campo) { ponpropiedad(campo, "disabled", true); });
  }
}

function habilitacasillasanexos() {
  for (var k = 1; k <= ANEXOS; k++) {
    if (ANEXO[k] > 0) recorreanexo(k, maxcol, function (campo) { ponpropiedad(campo, "disabled", false); });
  }
}

// The annex part of "Generar": every annex complete up to its last filled
// row, then each annex's filled rows checked, recomputed and confirmed. An
// annex whose rows fail the check stops here: generating with its earlier
// row count would leave out rows the user sees.
function anexosconfirmados() {
  for (var n = 1; n <= ANEXOS; n++) {
    if (renglonesvacios(renglonbase(n), n)) return false;
  }
  for (n = 1; n <= ANEXOS; n++) {
    var base = renglonbase(n);
    if (!anexovalido(1, base - 1, n)) return false;
    calculoanexo(1, base - 1, n);
    anexaformulario();
    formulas();
    confirma(n);
  }
  return true;
}

function validaarchivoanexo() {
  enoperacion(function () {
    if (anexosconfirmados()) validaarchivo();
  });
}

function validaanexo() {
  enoperacion(function () {
    if (anexosconfirmados()) validaformulario();
  });
}
