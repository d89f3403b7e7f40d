<!DOCTYPE html>
<html>
<head>
  <title>Orders &amp; invoices</title>
  <style>
    body { font-family: serif; }
    p.note:before { content: "<b>"; }
  </style>
  <script type="text/javascript">
    // it's raw text: if (a<b) opens no tag
    function total(a, b) { return a < b ? b : a; }
  </script>
</head>
<body class="<?php echo $theme; ?>">
<!-- the list below comes from the database -->
<?php
/* Fetch the orders.
   Two lines of comment. */
$orders = fetch_orders($db, 10);
$title = "Open orders
for this week";
foreach ($orders as $order) {
    // a comment that ends at the close ?>
<p>It's order <?php echo htmlspecialchars($order['id']); ?></p>
<?php
}
?>
<img src="logo.png"
     alt="Logo &copy; 2024"
     width="120">
<table border="1">
  <tr>
    <td>Name</td>
    <td><?= $name ?></td>
  </tr>
</table>
<p>Don't forget: 3 < 4 and 5 > 2.</p>
<a href="http://example.com/?q=1&amp;r=2">link</a>
<?php
$sql = 'SELECT * FROM t WHERE a = \'x\'';
$n = strlen($sql) + 42;
if ($n > 10) {
    echo "<p class=\"big\">$n</p>";
}
/* unfinished block comments stay comments */
?>
<form action="<?php echo $_SERVER['PHP_SELF']; ?>" method="post">
  <input type="text" name="q" value="<?php echo $q ?>">
  <input type="submit" value="Go">
</form>
<ul>
  <li>One</li>
  <li>Two</li>
</ul>
<p>
  Text with a stray ?> and a stray < sign.
</p>
<?php
$tail = "two
lines";
?>
</body>
</html>
